#include "content/builders/ConfigAssets.h"
#include "content/builders/JsonFields.h"
#include "content/builders/audio/SoundClips.h"
#include "content/builders/effects/Effects.h"
#include "content/builders/levels/Levels.h"
#include "content/builders/scenes/Scenes.h"
#include "content/builders/ui/Ui.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/orbit/OrbitCamera.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/GameManager.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/UpgradesItem.h"
#include "game/foundation/Autosave.h"
#include "game/interface/IncomeCounter.h"
#include "game/presentation/CameraBandFraming.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/CameraWidthToScreenResolution.h"
#include "game/presentation/ParticlesManager.h"

namespace content::scenes {

namespace {

void ReadRig(engine::OrbitCamera& orbit, CameraWidthToScreenResolution& fov, CameraBandFraming& framing,
             engine::Camera& camera) {
    const std::string file = ConfigAssets::FileOf(kCameraRigPath);
    const Json json = ReadJsonFile(file);
    const JsonFields f(json, file);
    fov._horizontalFoV = f.Float("_horizontalFoV");
    if (!(fov._horizontalFoV > 0.0f && fov._horizontalFoV < 180.0f))
        f.FailAt("_horizontalFoV", "must lie between 0 and 180 degrees");
    framing._bandFieldOfView = f.Float("bandFieldOfView");
    if (!(framing._bandFieldOfView > 0.0f && framing._bandFieldOfView < 180.0f))
        f.FailAt("bandFieldOfView", "must lie between 0 and 180 degrees");
    fov._update = f.Bool("_update");
    camera.nearClipPlane = f.Float("nearClipPlane");
    camera.farClipPlane = f.Float("farClipPlane");
    if (!(camera.nearClipPlane > 0.0f && camera.farClipPlane > camera.nearClipPlane))
        f.FailAt("farClipPlane", "the clip planes need 0 < nearClipPlane < farClipPlane");

    const JsonFields o = f.Object("orbit");
    const std::string mode = o.String("inputMode");
    if (mode == "Pointer")
        orbit.inputMode = engine::OrbitCamera::InputMode::Pointer;
    else if (mode == "Touch")
        orbit.inputMode = engine::OrbitCamera::InputMode::Touch;
    else
        o.FailAt("inputMode", "expected \"Pointer\" or \"Touch\", found \"" + mode + "\"");
    orbit.dragThreshold = o.Float("dragThreshold");
    orbit.interfaceBlocksTouch = o.Bool("interfaceBlocksTouch");
    orbit.yawSpeed = o.Float("yawSpeed");
    orbit.pitchSpeed = o.Float("pitchSpeed");
    orbit.invertPitch = o.Bool("invertPitch");
    orbit.minPitch = o.Float("minPitch");
    orbit.maxPitch = o.Float("maxPitch");
    orbit.limitYaw = o.Bool("limitYaw");
    orbit.minYaw = o.Float("minYaw");
    orbit.maxYaw = o.Float("maxYaw");
    orbit.minDistance = o.Float("minDistance");
    orbit.maxDistance = o.Float("maxDistance");
    if (!(orbit.minPitch <= orbit.maxPitch))
        o.FailAt("maxPitch", "must not be below minPitch");
    if (!(orbit.minYaw <= orbit.maxYaw))
        o.FailAt("maxYaw", "must not be below minYaw");
    if (!(orbit.minDistance > 0.0f && orbit.minDistance <= orbit.maxDistance))
        o.FailAt("maxDistance", "the distances need 0 < minDistance <= maxDistance");
    orbit.pinchSpeed = o.Float("pinchSpeed");
    orbit.scrollSpeed = o.Float("scrollSpeed");
}

} // namespace

void CheckCameraRig() {
    engine::GameObject* trial = engine::GameObject::Create("CameraRigCheck");
    trial->SetActive(false);
    try {
        ReadRig(*trial->AddComponent<engine::OrbitCamera>(),
                *trial->AddComponent<CameraWidthToScreenResolution>(),
                *trial->AddComponent<CameraBandFraming>(), *trial->AddComponent<engine::Camera>());
    } catch (...) {
        engine::DestroyImmediate(trial);
        throw;
    }
    engine::DestroyImmediate(trial);
}

void BuildGameScene() {
    GameConfigSO& config = ConfigAssets::GameConfig();

    // The camera rig: the orbit camera turns the camera around the current level.
    engine::GameObject* rig = engine::GameObject::Create("CameraRig");
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera", rig->transform());
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* orbit = cameraObject->AddComponent<engine::OrbitCamera>();
    cameraObject->AddComponent<CameraManager>();
    auto* fov = rig->AddComponent<CameraWidthToScreenResolution>();
    // After the field of view's keeper, so that it frames after that has set its view.
    auto* framing = rig->AddComponent<CameraBandFraming>();
    framing->_fov = fov;
    framing->_cams.emplace_back(camera);
    ReadRig(*orbit, *fov, *framing, *camera);

    // The scene services.
    engine::GameObject* services = engine::GameObject::Create("GameServices");
    auto* money =
        engine::GameObject::Create("MoneyManager", services->transform())->AddComponent<MoneyManager>();
    auto* game =
        engine::GameObject::Create("GameManager", services->transform())->AddComponent<GameManager>();
    game->_data = &config;
    game->_moneyManager = money;
    auto* particles = engine::GameObject::Create("ParticlesManager", services->transform())
                          ->AddComponent<ParticlesManager>();
    particles->particlesData = &effects::ParticlesList();
    engine::GameObject::Create("Autosave", services->transform())
        ->AddComponent<Tovalin::Saves::Autosave>()
        ->_autosaveSeconds = config.autosaveSeconds;

    // The levels: the manager creates the current level under the container when it wakes.
    engine::GameObject* container = engine::GameObject::Create("Levels");
    engine::GameObject* levelsObject = engine::GameObject::Create("LevelsManager", services->transform());
    // Set up before it wakes: waking loads the current level.
    levelsObject->SetActive(false);
    auto* levels = levelsObject->AddComponent<LevelsManager>();
    levels->_data = &config;
    levels->_levelsContainer = container->transform();
    // Found by path, so that a template registered again (tests, tools) is the one used.
    for (std::size_t i = 0; i < levels::LevelTemplates().size(); ++i)
        levels->_levels.push_back(engine::Templates::Find(levels::LevelPath(static_cast<int>(i))));
    levelsObject->SetActive(true);

    ui::BuildGameInterface();
    // The band the sculpture is framed in: under the income counter, above the upgrade cards.
    if (const IncomeCounter* counter = engine::FindObjectOfType<IncomeCounter>(true))
        framing->_bandTop = engine::RectTransform::Of(counter->transform());
    for (const UpgradesItem* card : engine::FindObjectsOfType<UpgradesItem>(true))
        framing->_bandBottom.emplace_back(engine::RectTransform::Of(card->transform()));
    BuildGameSceneServices();
    audio::BuildSoundPlayer();
}

} // namespace content::scenes
