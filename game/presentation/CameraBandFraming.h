#pragma once
// Frames the scene in the band of the screen the interface leaves to it: from the lower edge of
// the counters at the top to the upper edge of the cards at the bottom. The band spans the same
// vertical angle on every screen shape, and the lens is shifted so that the view's axis runs
// through the band's middle, so a sculpture fills the same share of the band on a 3:4 tablet as
// on a 9:20 phone. The camera's field of view is set through CameraWidthToScreenResolution,
// whose horizontal field is kept as the least the view may have: on a screen too narrow for the
// band's angle the width rules, and the sculpture is seen whole though smaller in the band.
//
// It frames at scene start and again whenever the screen changes size.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Camera;
class RectTransform;
} // namespace engine
class CameraWidthToScreenResolution;

class CameraBandFraming : public engine::Component {
public:
    // Authored: the vertical angle the band spans, degrees.
    float _bandFieldOfView = 40.0f;
    // The band starts at the lower edge of this element…
    engine::Ref<engine::RectTransform> _bandTop;
    // …and ends at the highest upper edge of these.
    std::vector<engine::Ref<engine::RectTransform>> _bandBottom;
    engine::Ref<CameraWidthToScreenResolution> _fov;
    // The cameras whose lens is shifted.
    std::vector<engine::Ref<engine::Camera>> _cams;

    void Start() override;
    void Update() override;

    // Frames the band of the current screen now; false (and nothing changed) when the band has
    // no height.
    bool Frame();
    // The horizontal field of view (degrees) that gives a band of `band` pixels out of
    // `height` the angle `bandFov` on a screen `width` pixels wide, or `least` when that is more.
    static float HorizontalFov(float bandFov, float band, float width, float height, float least);

private:
    int _framedWidth = 0, _framedHeight = 0;
};
