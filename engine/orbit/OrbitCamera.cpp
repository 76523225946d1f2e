/*
 * LateUpdate turns the frame's input into yaw, pitch and distance, then has Place write the
 * transform from them and the target. PointerInput and TouchInput both end in Turn, pinch and
 * wheel in Zoom, and those two do the clamping. The press, finger and pinch fields carry a gesture
 * from one frame to the next until it ends or OnDisable drops it.
 */
#include "engine/orbit/OrbitCamera.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void OrbitCamera::Place() {
    const Transform* t = target.Get();
    if (!t)
        return;
    const Vector3 offset = EulerToQuaternion({pitch, yaw, 0}) * Vector3(0, 0, -distance);
    transform()->SetPosition(t->position() + offset);
    transform()->SetRotation(EulerToQuaternion({pitch + pitchOffset, yaw, 0}));
}

void OrbitCamera::LateUpdate() {
    if (inputMode == InputMode::Pointer)
        PointerInput();
    else
        TouchInput();

    // Two fingers pinch in either mode.
    if (Input::touchCount() >= 2) {
        const float spread = glm::length(Input::GetTouch(0).position - Input::GetTouch(1).position);
        // A negative lastPinch_ means no pinch is running, so the first two-finger frame only
        // records the spread. Growing from 100 to 150 pixels at 0.02 then gives Zoom(-1), and the
        // distance goes from 10 to 9.
        if (lastPinch_ >= 0)
            Zoom(-(spread - lastPinch_) * pinchSpeed);
        lastPinch_ = spread;
    } else {
        lastPinch_ = -1.0f;
    }
    if (const float scroll = Input::mouseScrollDelta().y; scroll != 0)
        Zoom(-scroll * scrollSpeed);
    Place();
}

void OrbitCamera::OnDisable() {
    pressing_ = orbiting_ = false;
    touchFinger_ = -1;
    lastPinch_ = -1.0f;
}

void OrbitCamera::PointerInput() {
    const Vector2 p(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) {
        pressing_ = true;
        pressBlocked_ = EventSystem::IsPointerOverUI(p);
        orbiting_ = false;
        pressPosition_ = lastPosition_ = p;
    }
    if (pressing_ && Input::touchCount() < 2) {
        if (!orbiting_ && !pressBlocked_ && glm::length(p - pressPosition_) >= dragThreshold &&
            !EventSystem::IsPointerOverUI(p))
            orbiting_ = true;
        // Turns by this frame's movement only, so passing the threshold does not make the view
        // jump by the distance already dragged.
        if (orbiting_)
            Turn(p - lastPosition_);
    }
    // Followed even while a second finger suspends the turning, so that no jump builds up for when
    // it lifts.
    lastPosition_ = p;
    if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0))
        pressing_ = orbiting_ = false;
}

void OrbitCamera::TouchInput() {
    if (Input::touchCount() != 1) {
        touchFinger_ = -1;
        orbiting_ = false;
        return;
    }
    const Touch touch = Input::GetTouch(0);
    // When one of two fingers lifts, the other arrives here as new, because touchFinger_ was reset
    // to -1; it is tested against the interface where it is now.
    if (touch.phase == TouchPhase::Began || touch.fingerId != touchFinger_) {
        touchFinger_ = touch.fingerId;
        touchBlocked_ = interfaceBlocksTouch && EventSystem::IsPointerOverUI(touch.position);
        orbiting_ = false;
    }
    if (touch.phase == TouchPhase::Moved && !touchBlocked_) {
        orbiting_ = true;
        Turn(touch.deltaPosition);
    }
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        touchFinger_ = -1;
        orbiting_ = false;
    }
}

void OrbitCamera::Turn(Vector2 delta) {
    yaw += delta.x * yawSpeed;
    if (limitYaw)
        yaw = Mathf::Clamp(yaw, minYaw, maxYaw);
    pitch += (invertPitch ? -delta.y : delta.y) * pitchSpeed;
    pitch = Mathf::Clamp(pitch, minPitch, maxPitch);
}

void OrbitCamera::Zoom(float amount) {
    distance = Mathf::Clamp(distance + amount, minDistance, maxDistance);
}

} // namespace engine
