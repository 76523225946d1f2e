/*
 * Projects the sculpture's centre through the main camera and moves this object to that screen
 * point with z at 0; without a sculpture or camera it stays where it was.
 */
#include "game/interface/SculptureMarker.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/sculptures/SculptureCore.h"

void SculptureMarker::LateUpdate() {
    const SculptureCore* sculpture = SculptureCore::Instance();
    const engine::Camera* camera = engine::Camera::main();
    if (!sculpture || !camera)
        return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(sculpture->CentrePoint());
    transform()->SetPosition({screen.x, screen.y, 0.0f});
}
