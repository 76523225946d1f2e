#pragma once
// What the event system tells interface components about the primary pointer. A component
// takes part by also deriving from one of these; the event goes to the first live component
// that handles it, looking from the object hit by the pointer up through its parents.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vector2 position{0, 0};        // pixels from the top left
    Vector2 pressPosition{0, 0};   // where the press began
    Vector2 delta{0, 0};           // movement since the last event
    Ref<GameObject> pressedObject; // the top object hit by the press
    bool dragging = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    // Goes to the handler that took the press, wherever the pointer is released.
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    // A press and release on the same handler.
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    // Every movement of a press once it has moved EventSystem::pixelDragThreshold pixels.
    virtual void OnDrag(const PointerEventData& data) = 0;
};

} // namespace engine
