// Rects from anchors, pivots and sizes, the canvas scale, and screen placement.
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Checks where rects end up on screen, from anchors, pivot and size through parent and canvas
// scale to the draw list. Most tests build elements under the fixture's canvas, change one input
// such as the screen size, a parent's width or an anchor, and compare screen corners through
// ExpectCorners(). Reading the anchored position back shows which changes keep it and which move
// it. The last two tests follow elements on into UiLayout::Build(), whose list holds what is
// drawn.
class RectLayout : public ui_test::UiTest {};

// Corner 0 is the top left and corner 2 the one diagonally opposite, so two points are enough for
// a rect that is not turned.
void ExpectCorners(const RectTransform* r, Vector2 topLeft, Vector2 bottomRight, const char* what) {
    Vector3 c[4];
    r->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, topLeft.x, 1e-3f) << what;
    EXPECT_NEAR(c[0].y, topLeft.y, 1e-3f) << what;
    EXPECT_NEAR(c[2].x, bottomRight.x, 1e-3f) << what;
    EXPECT_NEAR(c[2].y, bottomRight.y, 1e-3f) << what;
}

TEST_F(RectLayout, AnchorsPivotAndSizePlaceTheRectOnScreen) {
    struct Case {
        const char* what;
        // The size is the span between the anchors plus sizeDelta: stretched across 1080 with -40
        // gives 1040. The pivot is the point of the rect that the anchored offset places.
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        // For the bottom-right case the pivot corner sits at 1080 - 30 = 1050 and 1920 - 40 =
        // 1880, and the 100 x 100 rect extends up and left from there to 950 and 1780.
        Vector2 topLeft, bottomRight; // on the 1080 x 1920 screen
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"bottom-right, pivot at its corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-30, -40},
         {100, 100},
         {950, 1780},
         {1050, 1880}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50}, {1060, 1870}},
        {"top strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 200}, {0, 30}, {1080, 230}},
    };
    for (const auto& c : cases) {
        auto* r = GameObject::CreateWith<RectTransform>(c.what, canvasObject->transform())
                      ->transformAs<RectTransform>();
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetSizeDelta(c.sizeDelta);
        r->SetAnchoredPosition(c.anchored);
        ExpectCorners(r, c.topLeft, c.bottomRight, c.what);
        EXPECT_NEAR(r->anchoredPosition().x, c.anchored.x, 1e-4f) << c.what;
        EXPECT_NEAR(r->anchoredPosition().y, c.anchored.y, 1e-4f) << c.what;
    }
}

TEST_F(RectLayout, ANewElementStartsAtItsAnchors) {
    auto* badge = GameObject::CreateWith<RectTransform>("Badge", canvasObject->transform())
                      ->transformAs<RectTransform>();
    ExpectCorners(badge, {490, 910}, {590, 1010}, "default: centred, 100 x 100");
    // Changing the anchors keeps the anchored position, not the place on screen. The centre jumps
    // to (1080, 1920), so half of the badge hangs over the edge.
    badge->SetAnchors({1, 1}, {1, 1});
    ExpectCorners(badge, {1030, 1870}, {1130, 1970}, "moved with its anchors");
    EXPECT_EQ(badge->anchoredPosition(), Vector2(0, 0));
}

TEST_F(RectLayout, TheCanvasScalesTheReferenceLayoutToTheScreen) {
    auto* button = Box("Button", {100, 200, 300, 150});
    ExpectCorners(button, {100, 200}, {400, 350}, "at the reference size");

    Screen::width = 540;
    Screen::height = 960;
    canvas->ApplyScreen();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    ExpectCorners(button, {50, 100}, {200, 175}, "half size");

    // A wider phone: matching the width scales by width, matching the height by height.
    Screen::width = 1440;
    Screen::height = 1920;
    // The new screen size shows in scaleFactor() with no further ApplyScreen() call here.
    EXPECT_NEAR(canvas->scaleFactor(), 1440.0f / 1080.0f, 1e-5f);
    canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5f);
    canvas->matchWidthOrHeight = 0.5f;
    // Halfway blends the two ratios as a geometric mean: the root of 4/3 * 1 is about 1.155, where
    // a plain average would give 1.167.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(1440.0f / 1080.0f), 1e-5f);
    // The canvas rect is in canvas units, so it widens to about 1247 and times the scale still
    // fills 1440 pixels.
    EXPECT_NEAR(canvas->rect().width, 1440.0f / canvas->scaleFactor(), 1e-3f);
}

TEST_F(RectLayout, ResizingAParentKeepsItsChildrenAnchored) {
    auto* window = Box("Window", {0, 0, 600, 400});
    auto* close = Box("Close", {0, 0, 50, 50}, window);
    close->SetAnchors({1, 0}, {1, 0});
    close->SetPivot({1, 0});
    // Measured from the window's top right corner: the right edge is 600 - 10 = 590, and 800 - 10
    // = 790 once the window is widened.
    close->SetAnchoredPosition({-10, 10});
    ExpectCorners(close, {540, 10}, {590, 60}, "before");
    window->SetSizeDelta({800, 400});
    ExpectCorners(close, {740, 10}, {790, 60}, "follows the right edge");
    EXPECT_EQ(close->anchoredPosition(), Vector2(-10, 10));

    // Moving by Transform calls moves the anchored position along.
    close->SetLocalPosition(close->localPosition() + Vector3(-100, 0, 0));
    // The local move of -100 is added to the old offset: -10 - 100 = -110.
    EXPECT_EQ(close->anchoredPosition(), Vector2(-110, 10));
}

TEST_F(RectLayout, ALabelSpawnedAtAScreenPointAndReparentedStaysThere) {
    // A pooled label: a template root (plain Transform) with the visible text as a child.
    GameObject* label = GameObject::Create("IncomeLabel");
    auto* textRect = Box("Text", {0, 0, 300, 80}, label->transform());
    // The parent has no rect to anchor to, so with a centred pivot and zero offset the text's
    // middle sits on the label's own position.
    textRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    textRect->SetPivot({0.5f, 0.5f});
    textRect->SetAnchoredPosition({0, 0});
    auto* window = Box("GameWindow", {0, 0, 1080, 1920});

    label->transform()->SetPosition({700, 300, 12.5f}); // a projected world point
    // Passing true keeps the world position, so the label stays at (700, 300) and the 300 x 80
    // text spans 550 to 850 and 260 to 340.
    label->transform()->SetParent(window, true);
    ExpectCorners(textRect, {550, 260}, {850, 340}, "centred on the point");

    const UiDrawList& list = UiLayout::Build();
    EXPECT_TRUE(list.elements.empty()) << "nothing visible yet";
    // An element enters the draw list once it has a graphic; a bare rect adds nothing.
    textRect->gameObject()->AddComponent<Text>()->text = "+$10";
    const UiDrawList& drawn = UiLayout::Build();
    ASSERT_EQ(drawn.elements.size(), 1u);
    EXPECT_NEAR(drawn.elements[0].corners[0].x, 550, 1e-3f);
    EXPECT_NEAR(drawn.elements[0].corners[0].y, 260, 1e-3f);
    EXPECT_EQ(drawn.elements[0].glyphCount, 4u);
}

TEST_F(RectLayout, TheDrawListHoldsLiveGraphicsBackToFrontInScreenPixels) {
    Screen::width = 540;
    Screen::height = 960;
    Image* back = Panel("Back", {0, 0, 1080, 1920});
    back->color = {0, 0, 0, 0.5f};
    auto* labelRect = Box("Label", {100, 100, 400, 100});
    auto* label = labelRect->gameObject()->AddComponent<Text>();
    label->text = "Hi";
    label->fontSize = 40;
    Image* hidden = Panel("Hidden", {0, 0, 10, 10});
    // Disabling the component and deactivating the object, as for Off, are separate ways out of
    // the list, which leaves Back and Label.
    hidden->SetEnabled(false);
    Box("Off", {0, 0, 10, 10})->gameObject()->AddComponent<Image>()->gameObject()->SetActive(false);

    const UiDrawList& list = UiLayout::Build();
    ASSERT_EQ(list.elements.size(), 2u);
    EXPECT_EQ(list.elements[0].graphic, back);
    EXPECT_EQ(list.elements[0].color, back->color);
    EXPECT_EQ(list.elements[1].kind, UiElement::Kind::Text);
    EXPECT_FLOAT_EQ(list.elements[1].pixelScale, 0.5f);
    ASSERT_EQ(list.elements[1].glyphCount, 2u);
    // Glyphs lie in one array for the whole list; an element refers to its own run by first index
    // and count.
    const LaidOutGlyph& h = list.glyphs[list.elements[1].firstGlyph];
    EXPECT_EQ(h.codepoint, U'H');
    EXPECT_EQ(h.size, 40.0f) << "glyph sizes stay in canvas units; pixelScale converts";
    // The label starts at canvas x 100, which is pixel 50 at half scale; the upper bound leaves
    // the H ten pixels for its side gap.
    const Vector2 onScreen = list.elements[1].toScreen.Apply(h.box.min());
    EXPECT_GE(onScreen.x, 50.0f);
    EXPECT_LT(onScreen.x, 60.0f);
}

} // namespace
