#pragma once
// Owns the game's camera and its orbit camera, and gives each level its own view: at scene
// start and after every level change it applies the level's camera properties.
#include "engine/core/Ref.h"
#include "game/foundation/Singleton.h"

namespace engine {
class Camera;
class OrbitCamera;
} // namespace engine
class GameManager;

class CameraManager : public Singleton<CameraManager> {
public:
    engine::OrbitCamera* OrbitCamera() const;
    engine::Camera* Cam() const;

    void Awake() override;
    void Start() override;

    // Yaw, pitch and pitch offset of the current level; its distance only when the sculpture
    // does not zoom on its parts (then the sculpture owns the distance).
    void SetCamProperties();
    // The reverse, for authoring: stores the orbit camera's current view into the level's entry.
    void AssignCamProperties();

private:
    engine::Ref<engine::Camera> _cam;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<engine::OrbitCamera> _orbitCamera;
};
