#pragma once
// Keeps the horizontal field of view fixed on every screen shape by setting the vertical field
// of view of its cameras from the screen's aspect ratio, so that the sculpture fills the same
// width on narrow and wide phones.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Camera;
}

class CameraWidthToScreenResolution : public engine::Component {
public:
    // Authored.
    float _horizontalFoV = 102.6556f;
    // Recompute every frame.
    bool _update = false;

    // Every camera on this object and its children, gathered at creation.
    std::vector<engine::Ref<engine::Camera>> _cams;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Applies `horFOV` once; _horizontalFoV keeps its value.
    void SetVertFOV(float horFOV);
    // The vertical field of view (degrees) that gives `horFOV` on the current screen.
    static float CalcVertFOV(float horFOV);
    void SetCamsFOV(float vertFOV);
};
