/*
 * Sorts one SDL event at a time into two groups. Life-cycle events are handled first and come back
 * as the return value; pointer, wheel, touch and key events are then pushed into Input's queue and
 * return None. Between calls the translator keeps the scale factors from SetSizes, whether the app
 * is minimised, and a table of the fingers now down. SetSizes has to run before the first pointer
 * event and again after a resize, because until then the drawable counts as 1 by 1 and touches
 * would all land in the top left corner.
 */
#include "engine/backend/sdl/EventTranslator.h"

#include <SDL2/SDL_touch.h>

namespace engine::sdl {

// A window of 800x600 with a drawable of 1600x1200 gives a scale of 2, so a click at (100, 50)
// becomes (200, 100). A window size of zero falls back to a scale of 1 instead of dividing by
// zero.
void EventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    drawableWidth_ = static_cast<float>(drawableWidth);
    drawableHeight_ = static_cast<float>(drawableHeight);
}

Vector2 EventTranslator::FromWindow(int x, int y) const {
    return {static_cast<float>(x) * scaleX_, static_cast<float>(y) * scaleY_};
}

// SDL gives touch positions as fractions of the window, so they are multiplied by the drawable
// size and not by the window scale: 0.5 across a drawable 1080 wide is 540.
Vector2 EventTranslator::FromTouch(float x, float y) const {
    return {x * drawableWidth_, y * drawableHeight_};
}

// Searches for a slot the finger already holds before taking a free one, so one id cannot occupy
// two. The lowest free slot wins: with fingers in 0 and 1, lifting the first lets the next touch
// take 0 while the other keeps 1.
int EventTranslator::FingerSlot(SDL_FingerID id, bool claim) {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].used && fingers_[i].id == id)
            return static_cast<int>(i);
    if (!claim)
        return -1;
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (!fingers_[i].used) {
            fingers_[i] = {id, true};
            return static_cast<int>(i);
        }
    return -1; // more fingers than any phone tracks: ignored
}

// Clearing `used` is enough to free the slot; the stale id is harmless because both searches look
// at `used` first.
void EventTranslator::ReleaseFinger(SDL_FingerID id) {
    for (auto& f : fingers_)
        if (f.used && f.id == id)
            f.used = false;
}

// SDL counts left, middle, right as 1, 2, 3, so right and middle swap places here and a plain
// subtraction would not do.
int EventTranslator::ButtonFor(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

KeyCode EventTranslator::KeyFor(SDL_Keycode key) {
    // The three ranges rely on both enums running in the same unbroken order: SDLK_c is two past
    // SDLK_a and so becomes A + 2. Reordering KeyCode's letters, digits or function keys would
    // break this.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_AC_BACK:
        return KeyCode::Escape; // the phone's back button
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    default:
        return KeyCode::None;
    }
}

Lifecycle EventTranslator::Translate(const SDL_Event& e, bool acceptInput) {
    // This switch runs before acceptInput is looked at, so pausing, resizing and closing still
    // work while input is refused.
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        return Lifecycle::Close;
    case SDL_APP_WILLENTERBACKGROUND:
        // Going to the background and minimising share one flag. If a platform sends both, the
        // first gives the Pause and the second gives None, so the caller sees Pause and Resume
        // strictly in turn.
        if (minimised_)
            return Lifecycle::None;
        minimised_ = true;
        return Lifecycle::Pause;
    case SDL_APP_DIDENTERFOREGROUND:
        if (!minimised_)
            return Lifecycle::None;
        minimised_ = false;
        return Lifecycle::Resume;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        // Shown and hidden also come with mapping and workspace switches, which are no
        // pause; minimising is.
        case SDL_WINDOWEVENT_MINIMIZED:
            if (minimised_)
                return Lifecycle::None;
            minimised_ = true;
            return Lifecycle::Pause;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Restoring a window that was only maximised is no resume.
            if (!minimised_)
                return Lifecycle::None;
            minimised_ = false;
            return Lifecycle::Resume;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return Lifecycle::FocusGained;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return Lifecycle::FocusLost;
        case SDL_WINDOWEVENT_CLOSE:
            return Lifecycle::Close;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Lifecycle::Resized;
        default:
            return Lifecycle::None;
        }
    default:
        break;
    }
    if (!acceptInput)
        return Lifecycle::None;

    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches arrive as touch events too; their mouse echoes would press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID)
            break;
        const int button = ButtonFor(e.button.button);
        if (button < 0)
            break;
        const Vector2 p = FromWindow(e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
            Input::QueuePointerDown(p, button);
        else
            Input::QueuePointerUp(p, button);
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            Input::QueuePointerMove(FromWindow(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
            // A flipped wheel reports its values reversed; multiplying by -1 turns them back, so y
            // = 1 is queued as -1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::QueueScroll({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
        }
        break;
    case SDL_FINGERDOWN: {
        // A press is the one event that claims a slot. With ten fingers down, the eleventh gets -1
        // and is dropped.
        const int slot = FingerSlot(e.tfinger.fingerId, true);
        if (slot >= 0)
            Input::QueueTouch(slot, TouchPhase::Began, FromTouch(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERMOTION: {
        // Without a claim, a finger whose press was never taken in stays unknown, so the game gets
        // no Moved without a Began.
        const int slot = FingerSlot(e.tfinger.fingerId, false);
        if (slot >= 0)
            Input::QueueTouch(slot, TouchPhase::Moved, FromTouch(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERUP: {
        const int slot = FingerSlot(e.tfinger.fingerId, false);
        if (slot >= 0) {
            // The end is queued under the finger's own slot, which is then freed for the next
            // touch.
            Input::QueueTouch(slot, TouchPhase::Ended, FromTouch(e.tfinger.x, e.tfinger.y));
            ReleaseFinger(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Held keys repeat; the game wants one press.
        if (e.key.repeat)
            break;
        // The key code follows the keyboard layout, not the key's physical place. Keys without a
        // KeyCode are dropped below.
        const KeyCode key = KeyFor(e.key.keysym.sym);
        if (key != KeyCode::None)
            Input::QueueKey(key, e.type == SDL_KEYDOWN);
        break;
    }
    default:
        break;
    }
    return Lifecycle::None;
}

} // namespace engine::sdl
