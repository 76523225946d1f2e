// SDL events as the game sees them: pixels of the drawable, small finger ids, one press per
// key, and the life-cycle meaning of window events.
#include "engine/backend/sdl/EventTranslator.h"
#include "tests/support/EngineTest.h"

#include <SDL2/SDL_touch.h>

using namespace engine;
using engine::sdl::EventTranslator;
using engine::sdl::Lifecycle;

namespace {

// Builds SDL events by hand, passes them to an EventTranslator and checks what comes out on two
// paths. Mouse, finger and key events end up in Input, where they are read after Frames has
// stepped the game; window and application events come back from Translate as a Lifecycle value.
// The second argument of Translate says whether input is accepted, and life-cycle results do not
// depend on it. The translator remembers fingers and whether the game is paused, so the order of
// events within a test matters.
SDL_Event MouseButton(bool down, int x, int y, std::uint8_t button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, unlike the mouse's window coordinates. On
// the 540x960 drawable, (0.5, 0.25) becomes pixel (270, 240).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event Key(bool down, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class EventTranslation : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A high-DPI window: 270x480 window coordinates over 540x960 pixels.
        events.SetSizes(270, 480, 540, 960);
    }
    // New for each test, so no finger ids or pause state carry over from one to the next.
    EventTranslator events;
};

TEST_F(EventTranslation, MousePositionsArePixelsOfTheDrawable) {
    // The drawable has twice the window's size on both axes, so (10, 20) becomes (20, 40).
    events.Translate(MouseButton(true, 10, 20), true);
    // Press and release go into separate frames, so that each edge can be seen on its own.
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(20, 40, 0));

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 200;
    events.Translate(move, true);
    events.Translate(MouseButton(false, 100, 200), true);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 400, 0));
}

TEST_F(EventTranslation, RightAndMiddleButtonsKeepTheirNumbersAndOthersAreIgnored) {
    // SDL numbers the middle button 2 and the right one 3, while Input has the right as 1 and the
    // middle as 2, so the number cannot be passed through unchanged.
    events.Translate(MouseButton(true, 1, 1, SDL_BUTTON_RIGHT), true);
    events.Translate(MouseButton(true, 1, 1, SDL_BUTTON_MIDDLE), true);
    events.Translate(MouseButton(true, 1, 1, SDL_BUTTON_X1), true);
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
}

TEST_F(EventTranslation, TouchesAreNotPressedTwiceByTheirMouseEcho) {
    events.Translate(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), true);
    // SDL marks a mouse event made from a touch with SDL_TOUCH_MOUSEID. Window point (135, 120) is
    // pixel (270, 240), the same spot as the finger, so only the mark tells the echo from a real
    // click.
    events.Translate(MouseButton(true, 135, 120, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), true);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(270, 240));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(270, 240, 0));

    events.Translate(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f), true);
    events.Translate(MouseButton(false, 135, 120, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), true);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // One more frame, since a press wrongly taken from the echo could show up only after the
    // release.
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the echo must not press again";
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(EventTranslation, FingersGetSmallIdsThatAreReusedAfterTheyLift) {
    events.Translate(Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f), true);
    events.Translate(Finger(SDL_FINGERDOWN, 2002, 0.9f, 0.9f), true);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    events.Translate(Finger(SDL_FINGERMOTION, 2002, 0.8f, 0.9f), true);
    // The lifted finger stays in the list for the frame in which it ends, so finger 2002 is still
    // at index 1 below. Its new position is 0.8 * 540 = 432 and 0.9 * 960 = 864.
    events.Translate(Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f), true);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(432, 864));
    // Lets the ended touch leave the list. Finger 2002 then moves to index 0 and the new finger
    // comes after it at index 1, with the freed id 0: index and id are different things.
    Frames(1);
    events.Translate(Finger(SDL_FINGERDOWN, 3003, 0.5f, 0.5f), true);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the lifted finger's id is free again";
}

TEST_F(EventTranslation, KeysPressOnceAndRepeatsAreIgnored) {
    events.Translate(Key(true, SDLK_ESCAPE), true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The repeat must not count as a new press, yet the key stays held until its release arrives.
    events.Translate(Key(true, SDLK_ESCAPE, true), true);
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    events.Translate(Key(false, SDLK_ESCAPE), true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(EventTranslation, KeyNames) {
    // Samples both ends of the letter, digit and function key ranges, then the special cases:
    // Android's back key acts as Escape, the keypad's Enter as Return, and a key without a
    // counterpart gives None.
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},
        {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const auto& [sdl, key] : cases)
        EXPECT_EQ(EventTranslator::KeyFor(sdl), key) << SDL_GetKeyName(sdl);
}

TEST_F(EventTranslation, InputIsDroppedWhenNotAccepted) {
    events.Translate(MouseButton(true, 10, 10), false);
    events.Translate(Key(true, SDLK_SPACE), false);
    events.Translate(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), false);
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
    // ... while the life cycle still counts.
    EXPECT_EQ(events.Translate(Window(SDL_WINDOWEVENT_CLOSE), false), Lifecycle::Close);
}

TEST_F(EventTranslation, WindowEventsMeanPauseResumeFocusAndClose) {
    // The steps run in order on one translator, and each result depends on those before it. Pause
    // is reported once on going away, however many events say so, and Resume only after a Pause:
    // the first RESTORED gives None, the one after MINIMIZED gives Resume.
    struct Step {
        Uint32 type;
        Uint8 window;
        Lifecycle expected;
    } steps[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED, Lifecycle::None}, // not away, so no resume
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, Lifecycle::None},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, Lifecycle::FocusLost},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, Lifecycle::Pause},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, Lifecycle::None}, // already paused
        {SDL_APP_WILLENTERBACKGROUND, 0, Lifecycle::None},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, Lifecycle::None},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, Lifecycle::Resume},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, Lifecycle::FocusGained},
        {SDL_APP_WILLENTERBACKGROUND, 0, Lifecycle::Pause},
        {SDL_APP_DIDENTERFOREGROUND, 0, Lifecycle::Resume},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, Lifecycle::Resized},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, Lifecycle::Close},
        {SDL_QUIT, 0, Lifecycle::Close},
        {SDL_APP_TERMINATING, 0, Lifecycle::Close},
    };
    int i = 0;
    for (const auto& s : steps) {
        SDL_Event e{};
        e.type = s.type;
        // Rows that are not window events hold 0 here, which leaves the zeroed event as it was.
        e.window.event = s.window;
        EXPECT_EQ(events.Translate(e, true), s.expected) << "step " << i;
        ++i;
    }
}

} // namespace
