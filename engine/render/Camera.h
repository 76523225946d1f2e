#pragma once
// Camera: a perspective view from its object's Transform, looking along the object's +z with
// +y up. The aspect ratio is always the screen's.
//
// Screen points are pixels with the origin at the top left of the screen; their z is the depth
// in world units along the camera's view axis (negative behind the camera).
//
// The lens can be shifted off the screen's centre (as a camera with a shift lens frames a tall
// building without tilting): the view axis then meets the screen at
// ((0.5 + lensShift.x) x width, (0.5 + lensShift.y) x height) pixels, y down. The field of view
// stays the full screen's height, so a shift moves the picture without changing its scale.
//
// For the renderer: worldToCameraMatrix() takes world points into camera space (x right, y up,
// z forward) and projectionMatrix() takes camera space to clip space with OpenGL's depth range
// (-1 at the near plane, +1 at the far plane) and clip.w = depth.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1}; // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0.0f;
    // The view axis's offset from the screen's centre, in fractions of the screen, x right and
    // y down; (0, 0) is a centred lens.
    Vector2 lensShift{0.0f, 0.0f};
    // Layers (bit per layer) this camera draws.
    int cullingMask = ~0;

    float aspect() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The world point at the screen position (x, y) and depth z; the inverse of WorldToScreenPoint.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the camera's position through the screen point.
    Ray ScreenPointToRay(const Vector2& screen) const;

    // The first live camera tagged "MainCamera", or, when none is tagged, the first live camera;
    // nullptr when there is none.
    static Camera* main();
    // Live cameras in the order they became live.
    static const std::vector<Camera*>& allCameras();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

} // namespace engine
