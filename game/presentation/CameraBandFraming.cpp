#include "game/presentation/CameraBandFraming.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/CameraWidthToScreenResolution.h"

#include <algorithm>
#include <cmath>

namespace {

float TanHalf(float degrees) {
    return std::tan(degrees * 0.5f * engine::Mathf::Deg2Rad);
}

} // namespace

float CameraBandFraming::HorizontalFov(float bandFov, float band, float width, float height, float least) {
    // The whole screen's height in tangents, from the band's angle and its share of the screen.
    const float tanHalfVertical = TanHalf(bandFov) * height / band;
    const float horizontal = 2.0f * std::atan(tanHalfVertical * width / height) * engine::Mathf::Rad2Deg;
    return std::max(horizontal, least);
}

void CameraBandFraming::Start() {
    Frame();
}

void CameraBandFraming::Update() {
    const CameraWidthToScreenResolution* fov = _fov.Get();
    if (engine::Screen::width != _framedWidth || engine::Screen::height != _framedHeight ||
        (fov && fov->_update))
        Frame();
}

bool CameraBandFraming::Frame() {
    CameraWidthToScreenResolution* fov = _fov.Get();
    const engine::RectTransform* top = _bandTop.Get();
    if (!fov || !top)
        return false;
    _framedWidth = engine::Screen::width;
    _framedHeight = engine::Screen::height;
    engine::Canvas::ForceUpdateCanvases();
    const float bandTop = top->GetWorldBounds().yMax();
    float bandBottom = static_cast<float>(engine::Screen::height);
    for (const auto& rect : _bandBottom)
        if (const engine::RectTransform* r = rect.Get())
            bandBottom = std::min(bandBottom, r->GetWorldBounds().yMin());
    const float width = static_cast<float>(engine::Screen::width);
    const float height = static_cast<float>(engine::Screen::height);
    if (!(bandBottom > bandTop) || width <= 0.0f || height <= 0.0f)
        return false;
    fov->SetVertFOV(
        HorizontalFov(_bandFieldOfView, bandBottom - bandTop, width, height, fov->_horizontalFoV));
    const float shift = ((bandTop + bandBottom) * 0.5f - height * 0.5f) / height;
    for (const auto& cam : _cams)
        if (engine::Camera* c = cam.Get())
            c->lensShift = {0.0f, shift};
    return true;
}
