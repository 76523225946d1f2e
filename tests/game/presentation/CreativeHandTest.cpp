/*
 * Exercises an on-screen hand that chases the pointer and shrinks and tilts while it is pressed.
 * The fixture registers a small template under the path the hand launches from, while each test
 * supplies the canvas that Launch also needs. Pointer events are queued first and take effect in
 * the frames stepped after them.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/CreativeHand.h"

#include <cmath>

using namespace engine;

namespace {

class Hand : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Templates::Register(CreativeHand::TEMPLATE_PATH, [](GameObject& root) {
            GameObject* hand = GameObject::CreateWith<RectTransform>("Hand", root.transform());
            GameObject::CreateWith<RectTransform>("Picture", hand->transform());
            hand->AddComponent<CreativeHand>();
        });
    }
    void TearDown() override {
        Templates::Clear();
        EngineTest::TearDown();
    }
    Vector3 At() const { return hand->transform()->position(); }
    float Distance(Vector2 p) const { return std::hypot(At().x - p.x, At().y - p.y); }

    CreativeHand* hand = nullptr;
};

TEST_F(Hand, LaunchNeedsACanvasAndTheTemplate) {
    // The template is registered here, so null can come from the missing canvas alone; the second
    // half swaps the two conditions.
    EXPECT_EQ(CreativeHand::Launch(), nullptr);
    GameObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>();
    Templates::Clear();
    EXPECT_EQ(CreativeHand::Launch(), nullptr);
}

TEST_F(Hand, FollowsAt800PixelsPerSecondAndPressesDown) {
    GameObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>();
    hand = CreativeHand::Launch();
    ASSERT_NE(hand, nullptr);
    hand->transform()->SetPosition({100, 100, 0});
    Input::QueuePointerMove({500, 100});
    Frames(15); // 0.25 s: half way
    // The tolerance is about one frame of travel: 800 / 60 = 13.3 pixels.
    EXPECT_NEAR(Distance({500, 100}), 200.0f, 14.0f);
    Frames(15);
    EXPECT_NEAR(Distance({500, 100}), 0.0f, 0.01f) << "reached after 0.5 s, without overshoot";

    Input::QueuePointerDown({500, 900});
    Frames(10);
    EXPECT_FLOAT_EQ(hand->transform()->localScale().x, 0.8f);
    // The tilt is on the first child, the picture, while the scale is on the hand itself.
    const Vector3 tilt = QuaternionToEuler(hand->transform()->GetChild(0)->localRotation());
    EXPECT_NEAR(tilt.z, 35.0f, 0.5f);
    EXPECT_NEAR(tilt.x, 15.0f, 0.5f);
    // The new target is 800 pixels away, so it takes a full second: these 50 frames plus the 10
    // before.
    Frames(50);
    EXPECT_NEAR(Distance({500, 900}), 0.0f, 0.01f) << "it keeps following while held";
    EXPECT_FLOAT_EQ(hand->transform()->localScale().x, 0.8f);
    Input::QueuePointerUp({500, 900});
    Frames(8);
    EXPECT_FLOAT_EQ(hand->transform()->localScale().x, 1.0f) << "back to full size within 0.1 s";
}

} // namespace
