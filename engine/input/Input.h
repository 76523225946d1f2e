#pragma once
// Input for the current frame: the primary pointer (mouse, or the first touch), touches and
// keys. Positions are pixels with the origin at the top left of the screen.
//
// Backends and automation queue raw events at any time; they are applied in step 1 of the next
// frame. A press and its release that arrive within one frame are spread over two frames, so
// that a quick tap is always seen as down in one frame and up in the next.
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

class Input {
public:
    // Primary pointer. Button 0 is the primary button (left mouse button, first touch).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    static int touchCount();
    static Touch GetTouch(int index);

    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);
    // Case-insensitive key names ("Escape", "Space", "A", "Alpha1", "F5"); None if unknown.
    static KeyCode KeyFromName(std::string_view name);
    static std::string_view KeyName(KeyCode key);

    // --- feeding (backends, automation) ---
    static void QueuePointerDown(Vector2 position, int button = 0);
    static void QueuePointerMove(Vector2 position);
    static void QueuePointerUp(Vector2 position, int button = 0);
    static void QueueScroll(Vector2 delta);
    static void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void QueueKey(KeyCode key, bool down);

    // Frame step 1 (Engine::Tick).
    static void BeginFrame();
    static void Reset();
};

} // namespace engine
