#include "game/presentation/CameraManager.h"

#include "engine/orbit/OrbitCamera.h"
#include "engine/render/Camera.h"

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
void CameraManager::Start() {}
void CameraManager::SetCamProperties() {}
void CameraManager::AssignCamProperties() {}
