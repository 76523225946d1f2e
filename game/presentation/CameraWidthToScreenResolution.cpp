/*
 * Awake collects the cameras, Start sets their vertical field of view from the authored horizontal
 * one, and Update repeats that only while _update is set. A camera added after Awake is not in the
 * list.
 */
#include "game/presentation/CameraWidthToScreenResolution.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

#include <cmath>

void CameraWidthToScreenResolution::Awake() {
    for (engine::Camera* cam : GetComponentsInChildren<engine::Camera>(true))
        _cams.emplace_back(cam);
}

void CameraWidthToScreenResolution::Start() {
    SetCamsFOV(CalcVertFOV(_horizontalFoV));
}

void CameraWidthToScreenResolution::Update() {
    if (_update)
        SetCamsFOV(CalcVertFOV(_horizontalFoV));
}

// While _update is set this lasts only until the next Update, which recomputes from
// _horizontalFoV.
void CameraWidthToScreenResolution::SetVertFOV(float horFOV) {
    SetCamsFOV(CalcVertFOV(horFOV));
}

float CameraWidthToScreenResolution::CalcVertFOV(float horFOV) {
    const float height = static_cast<float>(engine::Screen::height);
    const float width = static_cast<float>(engine::Screen::width);
    // tan(vertical / 2) = tan(horizontal / 2) * height / width, worked in radians. For 90 degrees
    // on a 1000 by 2000 screen: tan 45° is 1, times 2 gives 2, its arctangent is about 63.4,
    // doubled about 126.9 degrees.
    return 2.0f * std::atan(std::tan(horFOV * 0.5f * engine::Mathf::PI / 180.0f) * height / width) * 180.0f /
           engine::Mathf::PI;
}

void CameraWidthToScreenResolution::SetCamsFOV(float vertFOV) {
    for (const auto& cam : _cams)
        if (cam)
            cam->fieldOfView = vertFOV;
}
