// The orbit camera's placement contract and when a drag turns it.
#include "engine/orbit/OrbitCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Gives the tests a target at (1, 2, 3) and a camera at yaw 30, pitch 20 and distance 8. The
// expected values below are worked out from these numbers, so a change here must be carried into
// them.
class Orbit : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::width = 1080;
        Screen::height = 1920;
        sculpture = GameObject::Create("Sculpture");
        sculpture->transform()->SetPosition({1, 2, 3});
        GameObject* cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>();
        orbit = cam->AddComponent<OrbitCamera>();
        orbit->target = sculpture->transform();
        orbit->yaw = 30;
        orbit->pitch = 20;
        orbit->distance = 8;
    }
    // A panel over the bottom of the screen, as the upgrade buttons are.
    void Panel() {
        GameObject* c = GameObject::CreateWith<RectTransform>("Canvas");
        c->AddComponent<Canvas>();
        auto* p =
            GameObject::CreateWith<RectTransform>("Panel", c->transform())->transformAs<RectTransform>();
        // Anchored along the bottom edge at full width, 600 high, with y growing downwards: it
        // covers y from 1320 to 1920 on the 1920 high screen. The pointer positions in the tests
        // are chosen around that upper edge.
        p->SetAnchors({0, 1}, {1, 1});
        p->SetPivot({0.5f, 1});
        p->SetSizeDelta({0, 600});
        // The image is invisible but still has to catch the pointer for the tests that expect it
        // to block.
        p->gameObject()->AddComponent<Image>()->color = Color::clear();
    }
    // Press, move and release get a frame each, so that the camera sees the press position before
    // the movement. With release false the pointer stays down and the caller can go on moving it.
    void Drag(Vector2 from, Vector2 to, bool release = true) {
        Input::QueuePointerDown(from);
        Frames(1);
        Input::QueuePointerMove(to);
        Frames(1);
        if (release) {
            Input::QueuePointerUp(to);
            Frames(1);
        }
    }
    GameObject* sculpture = nullptr;
    OrbitCamera* orbit = nullptr;
};

TEST_F(Orbit, PlacesTheCameraOnItsSphereAndTiltsTheViewByTheOffset) {
    Frames(1);
    const Transform* cam = orbit->transform();
    // The camera starts 8 units behind the target along z, and that offset is then turned by pitch
    // and yaw.
    const Vector3 expected = Vector3(1, 2, 3) + EulerToQuaternion({20, 30, 0}) * Vector3(0, 0, -8);
    EXPECT_NEAR(glm::length(cam->position() - expected), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(cam->position() - Vector3(1, 2, 3)), 8.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(cam->forward(), glm::normalize(Vector3(1, 2, 3) - cam->position())), 1.0f, 1e-5f)
        << "without an offset it looks at the target";
    EXPECT_GT(cam->position().y, 2.0f) << "positive pitch looks down from above";

    orbit->pitchOffset = 10;
    Frames(1);
    EXPECT_NEAR(glm::length(cam->position() - expected), 0.0f, 1e-4f)
        << "the offset does not move the camera";
    // The offset adds to the pitch of the view alone: 20 + 10 = 30, with the yaw unchanged.
    EXPECT_NEAR(glm::dot(cam->forward(), EulerToQuaternion({30, 30, 0}) * kForward), 1.0f, 1e-5f);
    // The target is then above the centre of the view.
    EXPECT_LT(cam->gameObject()->GetComponent<Camera>()->WorldToScreenPoint({1, 2, 3}).y, 960.0f);
}

TEST_F(Orbit, PlacementComesAfterThePerFrameStepsOfThatFrame) {
    struct Mover : Component {
        // Raises the target by 1 during the frame. A camera placed before this step would end up
        // about 7.7 from the target instead of 8.
        void Update() override { transform()->Translate({0, 1, 0}); }
    };
    sculpture->AddComponent<Mover>();
    Frames(1);
    EXPECT_NEAR(glm::length(orbit->transform()->position() - sculpture->transform()->position()), 8.0f,
                1e-4f);
    orbit->distance = 3; // set by code: used as it is
    Frames(1);
    EXPECT_NEAR(glm::length(orbit->transform()->position() - sculpture->transform()->position()), 3.0f,
                1e-4f);
}

TEST_F(Orbit, PointerDragsOrbitOnlyPastTheThreshold) {
    struct Case {
        float pixels;
        // The threshold of 20 pixels is itself enough to orbit, while 19.9 is not.
        bool orbits;
    } cases[] = {{19, false}, {19.9f, false}, {20, true}, {21, true}};
    for (const auto& c : cases) {
        // The yaw from the case before would otherwise carry over and spoil the comparison with
        // 30.
        orbit->yaw = 30;
        Drag({500, 800}, {500 + c.pixels, 800});
        EXPECT_EQ(orbit->yaw != 30, c.orbits) << c.pixels << " px";
        if (c.orbits) {
            // The pixels spent on reaching the threshold count too: a drag of 20 turns by 20 times
            // the speed, not by zero.
            EXPECT_NEAR(orbit->yaw, 30 + c.pixels * orbit->yawSpeed, 1e-4f) << "turns by the whole movement";
        }
    }
    // Stops on release: later movement of a free pointer does nothing.
    const float yaw = orbit->yaw;
    Input::QueuePointerMove({900, 900});
    Frames(1);
    EXPECT_EQ(orbit->yaw, yaw);
}

TEST_F(Orbit, APressOnTheInterfaceNeverOrbits) {
    Panel();
    Drag({500, 1700}, {900, 1000}, false); // starts on the panel, leaves it
    // Still held and now well clear of the panel, yet the press began on it, so the whole gesture
    // stays blocked.
    Input::QueuePointerMove({100, 900});
    Frames(1);
    EXPECT_EQ(orbit->yaw, 30);
    EXPECT_FALSE(orbit->isOrbiting());
    Input::QueuePointerUp({100, 900});
    Frames(1);
    // A drag that starts over the scene but is still over the panel when it passes the
    // threshold waits until it leaves the panel.
    Input::QueuePointerDown({500, 1310});
    // 1310 is 10 pixels above the panel's edge at 1320, so this press lands on the scene.
    Frames(1);
    // 40 pixels from the press, past the threshold, but over the panel.
    Input::QueuePointerMove({500, 1350});
    Frames(1);
    EXPECT_FALSE(orbit->isOrbiting());
    Input::QueuePointerMove({500, 1280});
    Frames(1);
    EXPECT_TRUE(orbit->isOrbiting());
    // Only the last movement counts, 1280 - 1350 = -70. What was moved while the panel held the
    // drag back is not made up for, or the change would be -30.
    EXPECT_NEAR(orbit->pitch, 20 - 70 * orbit->pitchSpeed, 1e-4f);
}

TEST_F(Orbit, PitchStaysWithinItsLimits) {
    // 1600 pixels downwards, enough to run into the upper limit, and the drag back up runs into
    // the lower one. The comparison is exact because the pitch is clamped to the limit itself.
    Drag({500, 200}, {500, 1800});
    EXPECT_EQ(orbit->pitch, orbit->maxPitch);
    Drag({500, 1800}, {500, 0});
    EXPECT_EQ(orbit->pitch, orbit->minPitch);
}

TEST_F(Orbit, TouchModeOrbitsFromTheFirstMovementAndMayLetTheInterfaceBlock) {
    orbit->inputMode = OrbitCamera::InputMode::Touch;
    Panel();
    Input::QueueTouch(0, TouchPhase::Began, {500, 800});
    Frames(1);
    Input::QueueTouch(0, TouchPhase::Moved, {504, 800});
    Frames(1);
    // Four pixels would not pass the pointer threshold, but touch mode turns from the first one.
    EXPECT_NEAR(orbit->yaw, 30 + 4 * orbit->yawSpeed, 1e-4f);
    Input::QueueTouch(0, TouchPhase::Ended, {504, 800});
    // Two frames: one in which the touch is reported as ended and one in which it leaves the list,
    // so the next finger starts alone.
    Frames(2);

    // The same 40 pixel drag inside the panel is made under both settings, so the flag alone
    // decides whether the yaw changes.
    for (bool blocks : {true, false}) {
        orbit->interfaceBlocksTouch = blocks;
        orbit->yaw = 30;
        Input::QueueTouch(1, TouchPhase::Began, {500, 1700});
        Frames(1);
        Input::QueueTouch(1, TouchPhase::Moved, {540, 1700});
        Frames(1);
        Input::QueueTouch(1, TouchPhase::Ended, {540, 1700});
        Frames(2);
        EXPECT_EQ(orbit->yaw != 30, !blocks) << (blocks ? "blocked" : "not blocked");
    }
}

TEST_F(Orbit, TwoFingersPinchTheDistanceWithinItsLimits) {
    Input::QueueTouch(0, TouchPhase::Began, {400, 900});
    Input::QueueTouch(1, TouchPhase::Began, {600, 900});
    Frames(1);
    Input::QueueTouch(0, TouchPhase::Moved, {350, 900});
    Input::QueueTouch(1, TouchPhase::Moved, {650, 900});
    Frames(1);
    // The fingers go from 200 to 300 pixels apart, so the distance shrinks by 100 times the pinch
    // speed.
    EXPECT_NEAR(orbit->distance, 8 - 100 * orbit->pinchSpeed, 1e-4f) << "spreading brings it closer";
    EXPECT_EQ(orbit->yaw, 30) << "a pinch does not orbit";
    // The gap grows from 300 to 1080 pixels, far enough to be stopped by the lower limit.
    Input::QueueTouch(0, TouchPhase::Moved, {0, 900});
    Input::QueueTouch(1, TouchPhase::Moved, {1080, 900});
    Frames(1);
    EXPECT_EQ(orbit->distance, orbit->minDistance);
}

} // namespace
