// The interface as drawn: shapes and their corners, fills, icons, glyphs, pictures, and how
// few draw calls they take.
#include "engine/backend/gles3/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/files/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/backend/sdl/ScreenFixture.h"

using namespace engine;
using namespace testing_support;

namespace {

constexpr Color kInk{0.95f, 0.75f, 0.2f};
constexpr std::array<int, 3> kPaper{26, 26, 26};

class Interface : public ScreenTest {
protected:
    // 360x640 pixels: the 1080x1920 canvas at a third.
    void SetUp() override {
        if (!OpenSized(360, 640))
            return;
        GameObject* c = GameObject::CreateWith<RectTransform>("Canvas");
        c->AddComponent<Canvas>();
        canvas = c->transform();
        screen.renderer()->backdropTop = screen.renderer()->backdropBottom = Color(0.1f, 0.1f, 0.1f);
    }
    // An image whose top-left corner is at (x, y) on the canvas.
    Image* Element(const char* name, Rect at, const Sprite* sprite, Color color = kInk) {
        GameObject* o = GameObject::CreateWith<RectTransform>(name, canvas);
        auto* r = o->transformAs<RectTransform>();
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta(at.size());
        r->SetAnchoredPosition(at.min());
        auto* image = o->AddComponent<Image>();
        image->sprite = sprite;
        image->color = color;
        return image;
    }
    // The pixel at a canvas point, after drawing the interface as it stands.
    std::array<int, 3> At(Vector2 canvasPoint) {
        if (pixels.empty()) {
            screen.Draw();
            pixels = Pixels();
        }
        const Vector2 p = canvasPoint / 3.0f;
        return PixelAt(pixels, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    std::array<int, 3> Ink() const { return Bytes(kInk); }

    Transform* canvas = nullptr;
    std::vector<unsigned char> pixels;
};

TEST_F(Interface, PlainRoundedAndRoundShapesHaveTheirCorners) {
    const Sprite* rounded = Sprites::RegisterProcedural("rounded_test", {120, 120}); // corners of 60
    const Sprite* circle = Sprites::RegisterProcedural("circle", {64, 64});
    struct Case {
        const Sprite* sprite;
        float y;
        bool cornerInked;
    } cases[] = {{nullptr, 60, true}, {rounded, 420, false}, {circle, 780, false}};
    for (const auto& c : cases)
        Element("shape", {90, c.y, 300, 300}, c.sprite);
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(At({240, c.y + 150}), Ink(), 3)) << "centre of the shape at " << c.y;
        EXPECT_TRUE(Near(At({96, c.y + 6}), c.cornerInked ? Ink() : kPaper, 3))
            << "corner of the shape at " << c.y;
    }
    // The rounded shape keeps straight edges between its corners.
    EXPECT_TRUE(Near(At({240, 420 + 4}), Ink(), 3));
}

TEST_F(Interface, FillsShowTheirPartAndKeepTheShapesCorners) {
    Image* bar = Element("bar", {60, 60, 600, 150}, nullptr);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    Image* column = Element("column", {720, 60, 150, 600}, nullptr);
    column->type = ImageType::Filled;
    column->fillMethod = FillMethod::Vertical;
    column->SetFillAmount(0.5f);
    Image* dial = Element("dial", {60, 900, 600, 600}, Sprites::RegisterProcedural("circle", {64, 64}));
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = FillOrigin::Top360;
    dial->SetFillAmount(0.25f);

    EXPECT_TRUE(Near(At({200, 135}), Ink(), 3)) << "the filled left half";
    EXPECT_TRUE(Near(At({520, 135}), kPaper, 3)) << "the empty right half";
    EXPECT_TRUE(Near(At({795, 550}), Ink(), 3)) << "a vertical fill grows from the bottom";
    EXPECT_TRUE(Near(At({795, 170}), kPaper, 3));
    EXPECT_TRUE(Near(At({460, 1100}), Ink(), 3)) << "a quarter turn from the top covers the upper right";
    EXPECT_TRUE(Near(At({260, 1100}), kPaper, 3));
    EXPECT_TRUE(Near(At({460, 1300}), kPaper, 3));
    EXPECT_TRUE(Near(At({640, 920}), kPaper, 3)) << "the round shape's corner stays cut inside the fill";
}

TEST_F(Interface, IconsAreDrawnFromTheirShapes) {
    Element("coin", {240, 600, 600, 600}, Sprites::RegisterProcedural("coin", {64, 64}));
    EXPECT_TRUE(Near(At({540 + 0.8f * 300, 900}), Ink(), 12)) << "the coin's rim";
    EXPECT_TRUE(Near(At({540, 900}), kPaper, 12)) << "the slot in its middle";
    EXPECT_TRUE(Near(At({540 + 0.68f * 300, 900}), kPaper, 24)) << "the groove inside the rim";
}

TEST_F(Interface, LabelsDrawGlyphsInsideTheirRectOnce) {
    GameObject* o = GameObject::CreateWith<RectTransform>("label", canvas);
    auto* r = o->transformAs<RectTransform>();
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetSizeDelta({600, 200});
    r->SetAnchoredPosition({60, 300});
    auto* text = o->AddComponent<Text>();
    text->text = "Hello";
    text->fontSize = 150;
    text->color = Color::white();
    screen.Draw();
    pixels = Pixels();
    int inside = 0, outside = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x) {
            const auto p = PixelAt(pixels, x, y);
            if (p[0] < 128)
                continue;
            const bool inRect = x >= 20 && x < 220 && y >= 100 && y < 167;
            (inRect ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 300) << "strokes of five letters";
    EXPECT_EQ(outside, 0);
    auto& ui = screen.renderer()->interface();
    EXPECT_EQ(ui.glyphsCached(), 4u) << "H, e, l, o";
    screen.Draw();
    EXPECT_EQ(ui.glyphsCached(), 4u);
}

TEST_F(Interface, GlyphQuadsLeaveOutOnlyFieldThatNeverShows) {
    // Labels from small to large, drawn with the whole padded cells and with the trimmed ones.
    for (float size : {30.0f, 90.0f, 300.0f}) {
        GameObject* o = GameObject::CreateWith<RectTransform>("label", canvas);
        auto* r = o->transformAs<RectTransform>();
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta({1000, size * 1.5f});
        r->SetAnchoredPosition({40, size * 2.0f});
        auto* text = o->AddComponent<Text>();
        text->text = "Wg@j|";
        text->fontSize = static_cast<int>(size);
        text->color = Color::white();
    }
    auto& ui = screen.renderer()->interface();
    const float standard = ui.glyphMargin;
    auto draw = [&](float margin) {
        ui.glyphMargin = margin;
        screen.Draw();
        return Pixels();
    };
    const auto whole = draw(1000.0f), trimmed = draw(standard), cut = draw(0.0f);
    auto differing = [&](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            n += std::abs(a[i] - b[i]) > 2 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(differing(whole, trimmed), 0) << "the trimmed quads draw every pixel the whole cells do";
    EXPECT_GT(differing(whole, cut), 0) << "no margin at all cuts the outlines' soft edge";
}

TEST_F(Interface, PicturesComeFromFilesAndABrokenOneIsAPlainShape) {
    const std::string path = Files::Join(TempDir(), "red.png");
    std::string error;
    std::vector<unsigned char> red;
    for (int i = 0; i < 4; ++i)
        red.insert(red.end(), {230, 20, 20, 255});
    ASSERT_TRUE(WritePng(path, 2, 2, red, error)) << error;
    const Sprite* picture = Sprites::RegisterFile("red", path);
    ASSERT_NE(picture, nullptr);
    Element("picture", {60, 60, 300, 300}, picture, Color::white());
    EXPECT_TRUE(Near(At({210, 210}), {230, 20, 20}, 3));

    // A picture that turns out unreadable when first drawn: a plain shape and a warning.
    const std::string broken = Files::Join(TempDir(), "broken.png");
    ASSERT_TRUE(WritePng(broken, 2, 2, red, error));
    const Sprite* later = Sprites::RegisterFile("broken", broken);
    ASSERT_NE(later, nullptr);
    ASSERT_TRUE(Files::WriteAllText(broken, "not a picture"));
    Element("broken", {60, 600, 300, 300}, later, kInk);
    pixels.clear();
    EXPECT_TRUE(Near(At({210, 750}), Ink(), 3));
    EXPECT_TRUE(LogContains("broken")) << "the warning names the sprite";
}

TEST_F(Interface, KindsShareCallsWhereTheyDoNotOverlapAndKeepTheirOrderWhereTheyDo) {
    // Three columns side by side, each a panel, a coin icon on it and a square on the coin's
    // rim: nine elements, three kinds alternating, but the columns do not overlap.
    const Sprite* coin = Sprites::RegisterProcedural("coin", {64, 64});
    const Color panel(0.2f, 0.6f, 0.2f), icon(0.9f, 0.8f, 0.1f), square(0.8f, 0.1f, 0.8f);
    for (float x : {20.0f, 380.0f, 740.0f}) {
        Element("panel", {x, 300, 320, 600}, nullptr, panel);
        Element("coin", {x + 10, 450, 300, 300}, coin, icon);
        Element("square", {x + 250, 570, 60, 60}, nullptr, square);
    }
    auto& ui = screen.renderer()->interface();
    const auto uploadsBefore = ui.uploads();
    screen.Draw();
    EXPECT_EQ(screen.renderer()->stats().drawCalls, 4) << "the backdrop, then panels, coins, squares";
    EXPECT_EQ(ui.uploads(), uploadsBefore + 1) << "one upload for the frame";
    for (float x : {20.0f, 380.0f, 740.0f}) {
        const float cx = x + 160, cy = 600;
        EXPECT_TRUE(Near(At({cx + 0.8f * 150, cy}), Bytes(square), 3)) << "the square over the rim at " << x;
        EXPECT_TRUE(Near(At({cx - 0.8f * 150, cy}), Bytes(icon), 12)) << "the rim over the panel at " << x;
        EXPECT_TRUE(Near(At({cx, cy}), Bytes(panel), 12)) << "the panel through the coin's slot at " << x;
        EXPECT_TRUE(Near(At({x + 20, 320}), Bytes(panel), 3)) << "the panel's corner at " << x;
    }
}

TEST_F(Interface, PicturesFromOneFileShareACallAndWhatOverlapsThemComesAfter) {
    std::vector<unsigned char> white(16, 255);
    std::string error;
    const std::string path = Files::Join(TempDir(), "white.png");
    ASSERT_TRUE(WritePng(path, 2, 2, white, error));
    const Sprite* picture = Sprites::RegisterFile("white", path);
    Element("picture", {0, 0, 100, 100}, picture, Color::white());
    Element("plain beside it", {200, 0, 100, 100}, nullptr);
    Element("same picture", {400, 0, 100, 100}, picture, Color::white());
    Element("plain over it", {450, 50, 100, 100}, nullptr);
    Element("picture over that", {500, 100, 100, 100}, picture, Color::white());
    screen.Draw();
    EXPECT_EQ(screen.renderer()->stats().drawCalls, 4)
        << "the backdrop, the two pictures, the two plain shapes, the picture over them";
    EXPECT_TRUE(Near(At({470, 70}), Ink(), 3)) << "the plain shape over the picture";
    EXPECT_TRUE(Near(At({530, 130}), {255, 255, 255}, 3)) << "the picture over the plain shape";
}

} // namespace
