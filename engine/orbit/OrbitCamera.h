#pragma once
// OrbitCamera: keeps its object (the camera) on a sphere around a target and lets the player
// turn it by dragging and zoom it by pinching.
//
// Placement, every LateUpdate: position = target + R x (0, 0, -distance), with R the rotation by
// pitch about x, then yaw about y (degrees); the camera is then turned by pitch + pitchOffset
// about x and yaw about y, so the offset tilts the view without moving the camera. Without a
// target nothing moves.
//
// Input, in LateUpdate before the placement:
// - Pointer mode: a press that lands on the interface never orbits. Otherwise the orbit starts
//   once the pointer has moved dragThreshold pixels from where it went down, and only while the
//   pointer is not over the interface; from then on every movement turns the camera, until the
//   release. A press released within the threshold is left to others as a tap.
// - Touch mode: a one-finger drag orbits from its first movement; with interfaceBlocksTouch, a
//   touch that began on the interface does not.
// - Both modes: two fingers pinch the distance (spreading them brings the camera closer), and
//   the mouse wheel zooms too. Input changes yaw and pitch within their limits and the distance
//   within its limits; values set by code are used as they are.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

class OrbitCamera : public Component {
public:
    enum class InputMode { Pointer, Touch };

    Ref<Transform> target;
    float yaw = 0.0f;
    float pitch = 20.0f;
    float pitchOffset = 0.0f;
    float distance = 10.0f;

    // Authored settings.
    InputMode inputMode = InputMode::Pointer;
    float dragThreshold = 20.0f;      // pixels, pointer mode
    bool interfaceBlocksTouch = true; // touch mode
    float yawSpeed = 0.25f;           // degrees per pixel dragged sideways
    float pitchSpeed = 0.25f;         // degrees per pixel dragged up or down
    bool invertPitch = false;         // dragging down raises the camera unless set
    float minPitch = -10.0f, maxPitch = 80.0f;
    bool limitYaw = false;
    float minYaw = -180.0f, maxYaw = 180.0f;
    float minDistance = 2.0f, maxDistance = 60.0f;
    float pinchSpeed = 0.02f; // distance per pixel of change between the fingers
    float scrollSpeed = 1.0f; // distance per wheel step

    // Whether the current press is turning the camera.
    bool isOrbiting() const { return orbiting_; }

    // Places the camera from the values above now.
    void Place();

    void LateUpdate() override;
    void OnDisable() override;

private:
    void PointerInput();
    void TouchInput();
    void Turn(Vector2 delta);
    void Zoom(float amount);

    bool pressing_ = false;
    bool pressBlocked_ = false;
    bool orbiting_ = false;
    Vector2 pressPosition_{0, 0};
    Vector2 lastPosition_{0, 0};
    int touchFinger_ = -1;
    bool touchBlocked_ = false;
    float lastPinch_ = -1.0f;
};

} // namespace engine
