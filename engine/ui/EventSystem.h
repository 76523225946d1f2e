#pragma once
// EventSystem: the interface's side of pointer input. At the start of every frame it hands the
// primary pointer's press, movement and release to the interface (PointerEvents.h), and it
// answers which interface elements lie under a screen point.
//
// World input users (the sculpture's tap, the orbit camera) ask IsPointerOverUI or
// pressBeganOverUI and leave a press alone when it landed on the interface.
#include "engine/core/Math.h"

#include <cstddef>
#include <vector>

namespace engine {

class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr; // the object of the graphic hit
    const Graphic* graphic = nullptr;
    int sortingOrder = 0;  // of its canvas
    std::size_t depth = 0; // drawing order: higher is drawn later, over lower
    Vector2 screenPosition{0, 0};
};

class EventSystem {
public:
    // Movement (pixels) before a press counts as a drag for IDragHandler.
    static inline float pixelDragThreshold = 10.0f;

    // Every raycast target under the point, the top one first (see UiLayout::Current for
    // which layout it reads).
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // The same into a list the caller keeps, so that asking every frame allocates nothing.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);
    static bool IsPointerOverUI(Vector2 screenPoint);
    // At the primary pointer's current position (the first touch on a touch screen).
    static bool IsPointerOverUI();
    // Whether the current press, or the last one once released, began over the interface.
    static bool pressBeganOverUI();
    // The top object under the current press, while it lasts.
    static GameObject* pressedObject();

    // Frame step 1, after input: delivers this frame's pointer events.
    static void Process();
    static void Reset();
};

} // namespace engine
