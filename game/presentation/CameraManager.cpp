/*
 * Copies view values between the current level's entry in the game data and the orbit camera.
 * Awake fetches the camera components; Start caches the game manager, applies the view and
 * subscribes to level changes. Both copy directions find their entry through LevelCamera, and a
 * missing manager, entry or orbit camera makes either one do nothing.
 */
#include "game/presentation/CameraManager.h"

#include "engine/orbit/OrbitCamera.h"
#include "engine/render/Camera.h"
#include "game/economy/GameManager.h"
#include "game/economy/LevelsManager.h"
#include "game/foundation/GameConfigSO.h"
#include "game/foundation/Saves.h"
#include "game/sculptures/SculptureCore.h"

using Tovalin::Saves::Saves;

namespace {

// The current level's camera entry; content has one for every level.
CameraProperties* LevelCamera(GameManager* game) {
    if (!game)
        return nullptr;
    auto& cameras = game->Data().LevelsCamProperties();
    const int level = Saves::Level();
    // The saved level is checked against the list: with 3 entries, levels 0 to 2 pass and 3 gives
    // nullptr, which leaves the view as it was.
    if (level < 0 || static_cast<std::size_t>(level) >= cameras.size())
        return nullptr;
    return &cameras[static_cast<std::size_t>(level)];
}

} // namespace

engine::OrbitCamera* CameraManager::OrbitCamera() const {
    return _orbitCamera.Get();
}
engine::Camera* CameraManager::Cam() const {
    return _cam.Get();
}

void CameraManager::Awake() {
    Singleton::Awake();
    _orbitCamera = GetComponent<engine::OrbitCamera>();
    _cam = GetComponent<engine::Camera>();
}

void CameraManager::Start() {
    // Must come before SetCamProperties, which reads only this cached reference.
    _gameManager = GameManager::Instance();
    SetCamProperties();
    // The camera lives as long as the scene: this subscription is never removed.
    if (LevelsManager* levels = LevelsManager::Instance())
        levels->OnLevelChanged.Add(this, &CameraManager::SetCamProperties);
}

void CameraManager::SetCamProperties() {
    const CameraProperties* p = LevelCamera(_gameManager.Get());
    engine::OrbitCamera* orbit = _orbitCamera.Get();
    if (!p || !orbit)
        return;
    orbit->yaw = p->rotationYAxis;
    orbit->pitch = p->rotationXAxis;
    orbit->pitchOffset = p->rotationXOffset;
    // With no sculpture instance the distance is left alone too.
    if (SculptureCore* sculpture = SculptureCore::Instance(); sculpture && !sculpture->ZoomOnParts())
        orbit->distance = p->defaultDistance;
}

void CameraManager::AssignCamProperties() {
    // Falls back to the singleton, so this also works before Start has cached the manager,
    // provided Awake has found the orbit camera.
    CameraProperties* p = LevelCamera(_gameManager ? _gameManager.Get() : GameManager::Instance());
    const engine::OrbitCamera* orbit = _orbitCamera.Get();
    if (!p || !orbit)
        return;
    p->rotationYAxis = orbit->yaw;
    p->rotationXAxis = orbit->pitch;
    p->rotationXOffset = orbit->pitchOffset;
    // Stored unconditionally, even while the sculpture zooms on its parts.
    p->defaultDistance = orbit->distance;
}
