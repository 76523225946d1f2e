#pragma once
// Turns SDL events into the engine's input queue and into life-cycle signals for the backend.
// Pointer positions are converted from window coordinates to the game's screen pixels (the
// drawable size), so that high-DPI windows report the same pixels the renderer draws.
#include "engine/input/Input.h"

#include <SDL2/SDL_events.h>

#include <array>
#include <cstdint>

namespace engine::sdl {

enum class Lifecycle { None, Pause, Resume, FocusGained, FocusLost, Close, Resized };

class EventTranslator {
public:
    // Window size in window coordinates and drawable size in pixels.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Queues the input an event carries (unless `acceptInput` is false, as while a script
    // drives the game) and says what it means for the life cycle.
    Lifecycle Translate(const SDL_Event& event, bool acceptInput);

    bool minimised() const { return minimised_; }
    static KeyCode KeyFor(SDL_Keycode key);
    // Mouse buttons as the engine numbers them: 0 left, 1 right, 2 middle; -1 for others.
    static int ButtonFor(std::uint8_t sdlButton);

private:
    Vector2 FromWindow(int x, int y) const;
    Vector2 FromTouch(float x, float y) const;
    // SDL finger ids are arbitrary 64-bit values; the game sees small ids, reused once a
    // finger lifts, as phones report them.
    int FingerSlot(SDL_FingerID id, bool claim);
    void ReleaseFinger(SDL_FingerID id);

    float scaleX_ = 1, scaleY_ = 1;
    float drawableWidth_ = 1, drawableHeight_ = 1;
    bool minimised_ = false;
    struct Finger {
        SDL_FingerID id = 0;
        bool used = false;
    };
    std::array<Finger, 10> fingers_{};
};

} // namespace engine::sdl
