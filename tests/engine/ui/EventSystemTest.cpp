// Raycasts through the interface and what presses do to buttons and sliders.
#include "engine/ui/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Drives raycasts and pointer input against real panels, buttons and sliders, and checks which
// object answers. NamesAt() turns a raycast into names from the topmost down, while MakeButton()
// counts clicks through a pointer, so the counter has to outlive any press on the button. Presses
// are queued on Input and take effect in the frames run afterwards; a frame between press, move
// and release lets a test look at, or change, the state in between.
class Events : public ui_test::UiTest {
protected:
    Button* MakeButton(const char* name, Rect at, int* clicks, Transform* parent = nullptr) {
        Image* image = Panel(name, at, parent);
        auto* button = image->gameObject()->AddComponent<Button>();
        button->onClick.Add([clicks] { ++*clicks; });
        return button;
    }
    std::vector<std::string> NamesAt(Vector2 p) {
        std::vector<std::string> names;
        for (const RaycastResult& r : EventSystem::RaycastAll(p))
            names.push_back(r.gameObject->name);
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(Events, RaycastListsTargetsTopFirst) {
    Panel("Panel", {0, 0, 1080, 1000})->color = Color::clear(); // invisible, still a target
    int clicks = 0;
    Button* buy = MakeButton("Buy", {100, 100, 400, 200}, &clicks);
    auto* label = Box("Label", {0, 0, 400, 200}, buy->transform())->gameObject()->AddComponent<Text>();
    label->text = "Buy";
    // Covers x 350 to 450 and y 80 to 180, so it overlaps Buy at (400, 120) but not at (200, 150).
    Panel("Badge", {350, 80, 100, 100});
    // Spans the whole screen above the others, so it would head every list below if raycastTarget
    // were ignored.
    Panel("Off", {0, 0, 1080, 1920})->raycastTarget = false;

    EXPECT_EQ(NamesAt({200, 150}), (Names{"Buy", "Panel"})) << "labels take no hits unless asked";
    EXPECT_EQ(NamesAt({400, 120}), (Names{"Badge", "Buy", "Panel"}));
    EXPECT_EQ(NamesAt({50, 1500}), Names{});
    label->raycastTarget = true;
    EXPECT_EQ(NamesAt({200, 150}), (Names{"Label", "Buy", "Panel"}));

    // A later canvas with a higher sorting order lies on top of everything in this one.
    GameObject* overlay = GameObject::CreateWith<RectTransform>("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    Panel("Popup", {0, 0, 600, 600}, overlay->transform());
    // With 10 against 5 the older canvas comes out on top, which pushes Popup to the end of the
    // list.
    canvas->sortingOrder = 10;
    EXPECT_EQ(NamesAt({400, 120}).back(), "Popup") << "sorting order, not creation order";
    canvas->sortingOrder = 0;
    EXPECT_EQ(NamesAt({400, 120}).front(), "Popup");

    // A zero scale leaves no area to hit and cannot be inverted; Label, as a child, drops out
    // together with Buy.
    buy->transform()->SetLocalScale({0, 0, 1}); // a popped-out reward button
    EXPECT_EQ(NamesAt({200, 150}), (Names{"Popup", "Panel"}));
    buy->gameObject()->SetActive(false);
    overlay->SetActive(false);
    // Panel ends at y 1000, so y 1500 misses it while y 900 below still hits.
    EXPECT_FALSE(EventSystem::IsPointerOverUI({1000, 1500}));
    EXPECT_TRUE(EventSystem::IsPointerOverUI({1000, 900}));
}

TEST_F(Events, TurnedElementsAreHitInTheirOwnShape) {
    auto* diamond = Box("Diamond", {400, 400, 200, 200});
    diamond->SetPivot({0.5f, 0.5f});
    // With the pivot in the middle, the position names the centre, and the turn leaves that point
    // where it is.
    diamond->SetAnchoredPosition({500, 500});
    diamond->SetLocalEulerAngles({0, 0, 45});
    diamond->gameObject()->AddComponent<Image>();
    EXPECT_EQ(NamesAt({500, 500}), Names{"Diamond"});
    // Turned by 45 degrees, the square covers points whose x and y distances from the centre add
    // up to at most 141.4. Here that is 0 + 130, inside; at (410, 410) it is 90 + 90, outside,
    // although the unturned square would hold it.
    EXPECT_EQ(NamesAt({500, 630}), Names{"Diamond"}) << "a tip of the diamond reaches 141 px down";
    EXPECT_EQ(NamesAt({410, 410}), Names{}) << "the square's corner is no longer covered";
}

TEST_F(Events, AClickIsAPressAndReleaseOnTheSameInteractableButton) {
    int buyClicks = 0, otherClicks = 0;
    Button* buy = MakeButton("Buy", {100, 100, 400, 200}, &buyClicks);
    MakeButton("Other", {100, 500, 400, 200}, &otherClicks);

    Tap({300, 200});
    EXPECT_EQ(buyClicks, 1);

    // Pressed on one, released on the other: nothing.
    Input::QueuePointerDown({300, 200});
    Frames(1);
    EXPECT_TRUE(buy->isPressed());
    // This lands on Other, which got no press of its own, so neither button may count it.
    Input::QueuePointerUp({300, 600});
    Frames(1);
    EXPECT_EQ(buyClicks, 1);
    EXPECT_EQ(otherClicks, 0);
    EXPECT_FALSE(buy->isPressed());

    // Slipping off and back before release still clicks.
    Input::QueuePointerDown({300, 200});
    Frames(1);
    Input::QueuePointerMove({900, 1500});
    Frames(1);
    // The release point decides, not the path: it is over Buy again, so the count goes from 1 to
    // 2.
    Input::QueuePointerUp({310, 210});
    Frames(1);
    EXPECT_EQ(buyClicks, 2);
}

TEST_F(Events, ANonInteractableButtonIgnoresPressesButStillBlocksThem) {
    int clicks = 0;
    Button* buy = MakeButton("Buy", {100, 100, 400, 200}, &clicks);
    buy->interactable = false;
    Tap({300, 200});
    EXPECT_EQ(clicks, 0);
    // The press still counts as taken by the interface, so it does not fall through to what lies
    // behind.
    EXPECT_TRUE(EventSystem::pressBeganOverUI());
    EXPECT_EQ(buy->targetGraphic->drawColor(), buy->colors.disabled);

    // Becoming interactable between press and release does not make it a click either, nor
    // the other way round.
    Input::QueuePointerDown({300, 200});
    Frames(1);
    buy->interactable = true;
    Input::QueuePointerUp({300, 200});
    Frames(1);
    EXPECT_EQ(clicks, 0);
    Input::QueuePointerDown({300, 200});
    Frames(1);
    EXPECT_EQ(buy->targetGraphic->drawColor(), buy->colors.pressed);
    buy->interactable = false;
    Input::QueuePointerUp({300, 200});
    Frames(1);
    EXPECT_EQ(clicks, 0);
    buy->interactable = true;
    // A normal tap has to work again, which shows that the two broken presses left no state
    // behind.
    Tap({300, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, PressesOnAChildReachTheButtonAndHandlersMayTearTheInterfaceDown) {
    int clicks = 0;
    Button* buy = MakeButton("Buy", {100, 100, 400, 200}, &clicks);
    auto* icon = Panel("Icon", {10, 10, 50, 50}, buy->transform());
    // Runs after the counting handler, so the button is destroyed while its own click is still
    // being delivered.
    buy->onClick.Add([&] { Destroy(buy->gameObject()); });
    // Icon covers 110 to 160 on screen and takes the hit; the press has to climb to the parent to
    // find a Button.
    Tap({120, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::pressedObject(), nullptr);
    Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI({120, 120}));
    (void)icon;
}

TEST_F(Events, OneFrameGivesOneAnswerToWhetherAPressWasOnTheInterface) {
    int clicks = 0;
    Button* close = MakeButton("Close", {0, 0, 200, 200}, &clicks);
    close->onClick.Add([&] { close->gameObject()->SetActive(false); });
    // A world input user, asking in its per-frame step as the sculpture does.
    struct Asker : Component {
        std::vector<bool> over;
        void Update() override {
            // Asks in the frame of the release, when the click may already have hidden the button;
            // the answer must still describe the interface as the release met it.
            if (Input::GetMouseButtonUp(0))
                over.push_back(EventSystem::IsPointerOverUI());
        }
    };
    auto* asker = GameObject::Create("Sculpture")->AddComponent<Asker>();
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(asker->over.size(), 1u);
    EXPECT_TRUE(asker->over[0]) << "the release that closed the panel was on the interface";
    // Close has been inactive since the first tap, so this one meets no interface at all.
    Tap({100, 100});
    ASSERT_EQ(asker->over.size(), 2u);
    EXPECT_FALSE(asker->over[1]);
}

TEST_F(Events, SlidersFollowPressAndDragWhileInteractable) {
    auto* bar = Box("Bar", {100, 100, 800, 40});
    auto* fill = Box("Fill", {0, 0, 0, 0}, bar);
    // The anchors pin the fill to the left edge at full height with no size of its own, so its
    // width comes from anchorMax.x, which the slider moves.
    fill->SetAnchors({0, 0}, {0, 1});
    bar->gameObject()->AddComponent<Image>();
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->maxValue = 10;
    std::vector<float> changes;
    slider->onValueChanged.Add([&](float v) { changes.push_back(v); });

    slider->SetValue(5);
    EXPECT_EQ(fill->anchorMax(), Vector2(0.5f, 1));
    // The bar runs from x 100 to 900, so (300 - 100) / 800 = 0.25, and 0.25 * 10 = 2.5.
    Input::QueuePointerDown({300, 120}); // a quarter along
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    // Followed exactly, this would give 205 / 800 * 10 = 2.5625; the value has to stay at 2.5
    // until the drag really starts.
    Input::QueuePointerMove({305, 120}); // under the drag threshold
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    Input::QueuePointerMove({1000, 120}); // past the end
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    Input::QueuePointerUp({1000, 120});
    Frames(1);
    // SetValue() notifies just as input does, while the small move and the release add no entry.
    EXPECT_EQ(changes, (std::vector<float>{5, 2.5f, 10}));

    slider->interactable = false;
    Tap({300, 120});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    slider->wholeNumbers = true;
    // Rounds 3.4 to 3 and leaves the list of changes at three entries.
    slider->SetValueWithoutNotify(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    EXPECT_EQ(changes.size(), 3u);
}

} // namespace
