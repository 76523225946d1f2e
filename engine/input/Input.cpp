/*
 * Turns queued raw events into input state that stays fixed for a frame. The Queue methods only
 * append; BeginFrame clears last frame's edges and feeds the events in order to Apply, which
 * updates the one shared State that the getters read. An event that would hide an earlier one of
 * the same frame is held back with all that follow it, so quick presses are spread over frames
 * instead of lost. Call BeginFrame once per frame, before the getters are used.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

namespace {
constexpr int kButtons = 3;

// For Scroll, `position` carries the scroll amount instead of a place.
struct RawEvent {
    enum Kind { Down, Move, Up, Scroll, TouchEvent, Key } kind;
    Vector2 position{0, 0};
    int index = 0; // button, finger id or key
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
};

struct State {
    std::vector<RawEvent> queue;
    std::vector<RawEvent> carry; // events pushed to the next frame
    // `held` lasts from press to release; `pressed` and `released` are true only for the frame in
    // which the change was applied.
    std::array<bool, kButtons> held{}, pressed{}, released{};
    Vector2 pointer{0, 0};
    Vector2 scroll{0, 0};
    std::vector<Touch> touches;
    // The finger that also drives the pointer and button 0, or -1 when there is none.
    int primaryFinger = -1;
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
};
State& S() {
    static State state;
    return state;
}

// Indexed by the KeyCode value, so the names must stay in the order of the enum.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kKeyNames = {
    "None",      "Escape", "Space",  "Return", "Backspace", "Tab",    "LeftArrow", "RightArrow", "UpArrow",
    "DownArrow", "A",      "B",      "C",      "D",         "E",      "F",         "G",          "H",
    "I",         "J",      "K",      "L",      "M",         "N",      "O",         "P",          "Q",
    "R",         "S",      "T",      "U",      "V",         "W",      "X",         "Y",          "Z",
    "Alpha0",    "Alpha1", "Alpha2", "Alpha3", "Alpha4",    "Alpha5", "Alpha6",    "Alpha7",     "Alpha8",
    "Alpha9",    "F1",     "F2",     "F3",     "F4",        "F5",     "F6",        "F7",         "F8",
    "F9",        "F10",    "F11",    "F12"};

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, hence the casts from
               // char.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The pointer goes into the vector, so it must not be kept across an insertion or removal of
// touches.
Touch* FindTouch(int fingerId) {
    for (auto& t : S().touches)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

// Applies one event; false when it has to wait for the next frame.
bool Apply(const RawEvent& e) {
    State& s = S();
    switch (e.kind) {
    case RawEvent::Down:
        // A button changes at most once per frame: press, release and press queued together show
        // the press now, the release in the next frame and the second press in the one after.
        if (s.released[e.index] || s.pressed[e.index])
            return false;
        s.pointer = e.position;
        s.held[e.index] = true;
        s.pressed[e.index] = true;
        return true;
    case RawEvent::Move:
        s.pointer = e.position;
        return true;
    case RawEvent::Up:
        if (s.pressed[e.index] || s.released[e.index])
            return false;
        s.pointer = e.position;
        // A release without a press still moves the pointer but reports no button change.
        if (s.held[e.index]) {
            s.held[e.index] = false;
            s.released[e.index] = true;
        }
        return true;
    case RawEvent::Scroll:
        s.scroll += e.position;
        return true;
    case RawEvent::TouchEvent: {
        Touch* t = FindTouch(e.index);
        if (e.phase == TouchPhase::Began) {
            if (t)
                return false; // the same finger lifted and landed again: next frame
            s.touches.push_back({e.index, e.position, {0, 0}, TouchPhase::Began});
            if (s.primaryFinger < 0) {
                // The first finger down also presses button 0. If the button has to wait, the
                // touch is taken back, or the retry next frame would find it and take it for a
                // second landing.
                RawEvent down{RawEvent::Down, e.position, 0, TouchPhase::Began, false};
                if (!Apply(down)) {
                    s.touches.pop_back();
                    return false;
                }
                s.primaryFinger = e.index;
            }
            return true;
        }
        if (!t)
            return true; // an end or move for a finger we never saw
        if (e.phase == TouchPhase::Moved) {
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
                return false;
            // Moves within a frame add up: from x 10 to 14 and then to 20 gives a delta of 10.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that began this frame stays Began, so the game does not miss its start; the
            // move shows only in position and delta.
            if (t->phase != TouchPhase::Began)
                t->phase = TouchPhase::Moved;
            if (s.primaryFinger == e.index)
                s.pointer = e.position;
            return true;
        }
        // Ended or Canceled
        if (t->phase == TouchPhase::Began)
            return false;
        // Not reached in the frame the touch began, so a tap queued as a whole shows Began in one
        // frame and Ended in the next.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = e.phase;
        if (s.primaryFinger == e.index) {
            RawEvent up{RawEvent::Up, e.position, 0, TouchPhase::Began, false};
            Apply(up);
            // The next finger to land takes over the role; fingers already down do not.
            s.primaryFinger = -1;
        }
        return true;
    }
    case RawEvent::Key: {
        const auto k = static_cast<std::size_t>(e.index);
        if (e.down) {
            // As with buttons, one change per key and frame, so a fast tap gives keyDown now and
            // keyUp in the next frame.
            if (s.keyDown[k] || s.keyUp[k])
                return false;
            s.keyHeld[k] = true;
            s.keyDown[k] = true;
        } else {
            if (s.keyDown[k] || s.keyUp[k])
                return false;
            if (s.keyHeld[k]) {
                s.keyHeld[k] = false;
                s.keyUp[k] = true;
            }
        }
        return true;
    }
    }
    return true;
}

bool ValidButton(int b) {
    return b >= 0 && b < kButtons;
}
} // namespace

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().pressed[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && S().released[button];
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && S().held[button];
}
Vector3 Input::mousePosition() {
    return Vector3(S().pointer, 0.0f);
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    // An index out of range gives a default Touch, not an error.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(index)] : Touch{};
}

bool Input::GetKeyDown(KeyCode key) {
    return S().keyDown[static_cast<std::size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return S().keyUp[static_cast<std::size_t>(key)];
}
bool Input::GetKey(KeyCode key) {
    return S().keyHeld[static_cast<std::size_t>(key)];
}

KeyCode Input::KeyFromName(std::string_view name) {
    // Starts after "None"; unknown names end up as KeyCode::None too.
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (EqualNoCase(kKeyNames[i], name))
            return static_cast<KeyCode>(i);
    return KeyCode::None;
}
std::string_view Input::KeyName(KeyCode key) {
    return kKeyNames[static_cast<std::size_t>(key)];
}

void Input::QueuePointerDown(Vector2 position, int button) {
    // Apply indexes its arrays without a check, so a bad button number has to be dropped here.
    if (ValidButton(button))
        S().queue.push_back({RawEvent::Down, position, button});
}
void Input::QueuePointerMove(Vector2 position) {
    S().queue.push_back({RawEvent::Move, position, 0});
}
void Input::QueuePointerUp(Vector2 position, int button) {
    if (ValidButton(button))
        S().queue.push_back({RawEvent::Up, position, button});
}
void Input::QueueScroll(Vector2 delta) {
    S().queue.push_back({RawEvent::Scroll, delta, 0});
}
void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    S().queue.push_back({RawEvent::TouchEvent, position, fingerId, phase});
}
void Input::QueueKey(KeyCode key, bool down) {
    if (key != KeyCode::None)
        S().queue.push_back({RawEvent::Key, {0, 0}, static_cast<int>(key), TouchPhase::Began, down});
}

void Input::BeginFrame() {
    State& s = S();
    // Cleared before any event is applied, because Apply reads these flags to decide what must
    // wait.
    s.pressed.fill(false);
    s.released.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.scroll = {0, 0};
    // Touches that ended last frame are gone; the rest are stationary until they move.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        // Also lifts last frame's Began, which would otherwise keep holding back the end of that
        // touch.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // Events carried from last frame come first, then this frame's, in order. Once one event
    // has to wait, everything after it waits too, so their order is kept.
    s.carry.insert(s.carry.end(), s.queue.begin(), s.queue.end());
    s.queue.clear();
    std::size_t applied = 0;
    while (applied < s.carry.size() && Apply(s.carry[applied]))
        ++applied;
    // What was not applied stays for the next frame. With press, release and move queued, only the
    // press is applied, and the release and the move are carried over.
    s.carry.erase(s.carry.begin(), s.carry.begin() + static_cast<std::ptrdiff_t>(applied));
}

void Input::Reset() {
    State& s = S();
    // Queued and carried events go too, and held buttons and keys are dropped without a release
    // being reported.
    s = State{};
}

} // namespace engine
