// The helpers that read the interface and the camera: whether a press belongs to the interface,
// and the mapping between world points and screen pixels.
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/foundation/HelperMethods.h"
#include "game/foundation/UITools.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using OrvikSDK::Internal::Tools::HelperMethods;
using Tovalin::UI::Tools::UITools;

namespace {

class PointerOverUI : public ui_test::UiTest {
protected:
    bool OverAt(Vector2 p) {
        Input::QueuePointerMove(p);
        Frames(1);
        return UITools::IsPointerOverUI();
    }
};

TEST_F(PointerOverUI, AnyElementTakingHitsCountsEvenTransparentAndNothingElse) {
    Panel("Glass", {0, 0, 1080, 600})->color = Color::clear();
    Box("Caption", {0, 1200, 1080, 200})->gameObject()->AddComponent<Text>()->text = "label";
    Frames(1);
    EXPECT_TRUE(OverAt({500, 300}));
    EXPECT_FALSE(OverAt({500, 900})) << "the 3D scene";
    EXPECT_FALSE(OverAt({500, 1300})) << "a label that takes no hits";
}

TEST_F(PointerOverUI, OnATouchScreenTheFirstTouchIsThePointer) {
    Panel("Bar", {0, 1700, 1080, 220});
    Frames(1);
    Input::QueueTouch(0, TouchPhase::Began, {540, 1800});
    Frames(1);
    EXPECT_TRUE(UITools::IsPointerOverUI());
    Input::QueueTouch(0, TouchPhase::Moved, {540, 400});
    Frames(1);
    EXPECT_FALSE(UITools::IsPointerOverUI());
}

class CameraMapping : public testing_support::EngineTest {};

TEST_F(CameraMapping, WorldAndScreenPointsMapBothWays) {
    Screen::width = 1080;
    Screen::height = 1920;
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform()->SetPosition({0, 0, -10});

    const Vector2 centre = HelperMethods::WorldToScreen({0, 0, 0}, *camera);
    EXPECT_NEAR(centre.x, 540.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 960.0f, 1e-3f);
    const Vector2 above = HelperMethods::WorldToScreen({0, 1, 0}, *camera);
    EXPECT_LT(above.y, 960.0f) << "up in the world is up on the screen, towards y = 0";

    // The world point seen there, on the plane z = 0 for a camera ten units behind it.
    const Vector3 back = HelperMethods::ScreenToWorld(above, *camera);
    EXPECT_NEAR(back.x, 0.0f, 1e-4f);
    EXPECT_NEAR(back.y, 1.0f, 1e-4f);
    EXPECT_NEAR(back.z, 0.0f, 1e-4f);
}

} // namespace
