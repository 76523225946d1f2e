// The camera rig: the field of view across screen shapes and each level's view.
#include "tests/support/GameSceneTest.h"
#include "tests/support/GameSceneTestSculpture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/orbit/OrbitCamera.h"
#include "engine/render/Camera.h"
#include "game/economy/Level.h"
#include "game/economy/LevelsManager.h"
#include "game/foundation/GameConfigSO.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/CameraWidthToScreenResolution.h"

#include <gmock/gmock.h>

using namespace testing_support;

namespace {

class FieldOfView : public EngineTest {};

TEST_F(FieldOfView, KeepsTheHorizontalViewOnEveryScreenShape) {
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    // The half angle's tangent is divided by the aspect ratio: tan(51.33°) is about 1.249, divided
    // by 1080 / 1920 = 0.5625 that gives 2.221, and twice its arctangent is about 131.5°.
    EXPECT_NEAR(CameraWidthToScreenResolution::CalcVertFOV(102.6556f), 131.5f, 0.05f);
    engine::Screen::width = 1000;
    engine::Screen::height = 1000;
    // On a square screen the ratio is 1, so the vertical angle equals the horizontal one.
    EXPECT_NEAR(CameraWidthToScreenResolution::CalcVertFOV(102.6556f), 102.6556f, 1e-3f);
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
}

TEST_F(FieldOfView, ASetValueLastsUntilTheNextFrameOnlyWhenUpdatedEveryFrame) {
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    // Inactive until the camera is added as its child, so that the component finds it when it
    // wakes up.
    rig->SetActive(false);
    auto* fov = rig->AddComponent<CameraWidthToScreenResolution>();
    auto* camera = engine::GameObject::Create("Camera", rig->transform())->AddComponent<engine::Camera>();
    rig->SetActive(true);
    Frames(1);
    const float stored = camera->fieldOfView;
    EXPECT_NEAR(stored, 131.5f, 0.05f);

    fov->SetVertFOV(60.0f);
    const float set = camera->fieldOfView;
    // A narrower horizontal view gives a smaller vertical angle.
    EXPECT_LT(set, stored);
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, set) << "no per-frame update";
    // With the per-frame update on, the next frame computes the angle from _horizontalFoV again.
    // SetVertFOV leaves that field alone, so the value set before is lost.
    fov->_update = true;
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, stored) << "the stored value is back";
    EXPECT_FLOAT_EQ(fov->_horizontalFoV, 102.6556f);
}

class LevelView : public GameSceneTest {};

TEST_F(LevelView, EachLevelGetsItsAnglesAndOnlyASculptureWithoutZoomGetsTheDefaultDistance) {
    StartGame(SCULPTURE_SOURCE_CONTENT_DIR, [] {
        RegisterTestLevel(0);
        // Level 1 turns the zoom off, so its distance has to come from the config, while level 0
        // keeps its sculpture's distance.
        RegisterTestLevel(1, [](TestSculpture& s) { s._zoomOnParts = false; });
    });
    engine::OrbitCamera& orbit = *CameraManager::Instance()->OrbitCamera();
    const auto& cameras = LevelsManager::Instance()->_data->LevelsCamProperties();
    EXPECT_FLOAT_EQ(orbit.yaw, cameras[0].rotationYAxis);
    EXPECT_FLOAT_EQ(orbit.pitch, cameras[0].rotationXAxis);
    EXPECT_FLOAT_EQ(orbit.pitchOffset, cameras[0].rotationXOffset);
    EXPECT_FLOAT_EQ(orbit.distance, 10.0f) << "the sculpture's distance for no parts";

    LevelsManager::Instance()->ChangeLevel(1);
    // Checked with no frame after the change, so the angles and distance must be applied inside
    // ChangeLevel; the target below is given two frames.
    EXPECT_FLOAT_EQ(orbit.yaw, cameras[1].rotationYAxis);
    EXPECT_FLOAT_EQ(orbit.distance, cameras[1].defaultDistance);
    Frames(2);
    EXPECT_EQ(orbit.target.Get(), LevelsManager::Instance()->CurrentLevel->transform())
        << "turns around the level";

    // Going back shows that the default distance of level 1 does not stick to a level that zooms.
    LevelsManager::Instance()->ChangeLevel(0);
    Frames(1);
    EXPECT_FLOAT_EQ(orbit.distance, 10.0f) << "the zooming sculpture owns the distance again";
}

TEST_F(LevelView, TheCurrentViewCanBeStoredBackIntoTheLevelsEntry) {
    StartGame(SCULPTURE_SOURCE_CONTENT_DIR, [] { RegisterTestLevel(0); });
    engine::OrbitCamera& orbit = *CameraManager::Instance()->OrbitCamera();
    // Four different values, so that two swapped fields would show. The entry lists them as yaw,
    // pitch, pitch offset and distance.
    orbit.yaw = 12;
    orbit.pitch = 34;
    orbit.pitchOffset = 5;
    orbit.distance = 21;
    CameraManager::Instance()->AssignCamProperties();
    const CameraProperties& entry = LevelsManager::Instance()->_data->LevelsCamProperties()[0];
    EXPECT_EQ(entry, (CameraProperties{12, 34, 5, 21}));
}

} // namespace
