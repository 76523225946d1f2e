#include "game/economy/Level.h"

#include "engine/core/GameObject.h"
#include "engine/orbit/OrbitCamera.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/presentation/CameraManager.h"
#include "game/sculptures/SculptureCore.h"

void Level::Awake() {
    Sculpture = GetComponentInChildren<SculptureCore>(true);
    // Interface canvases draw over the scene; the level's background is what the main camera
    // clears to, behind the sculpture.
    if (_backGroundCanvas)
        if (engine::Camera* camera = engine::Camera::main())
            camera->backgroundColor = _backgroundColor;
}

void Level::Start() {
    if (CameraManager* cameras = CameraManager::Instance())
        if (engine::OrbitCamera* orbit = cameras->OrbitCamera())
            orbit->target = transform();
}
