#pragma once
// Short rumbles on the first haptic device SDL finds (a phone's vibrator, a game pad); with
// none, nothing happens.
struct _SDL_Haptic;

namespace engine::sdl {

class HapticRumble {
public:
    HapticRumble() = default;
    ~HapticRumble();
    HapticRumble(const HapticRumble&) = delete;
    HapticRumble& operator=(const HapticRumble&) = delete;

    // False when there is no device that can rumble.
    bool Open();
    void Close();
    bool isOpen() const { return device_ != nullptr; }
    // A light tap: low strength, a few milliseconds.
    void Pulse(float strength, unsigned milliseconds);

private:
    _SDL_Haptic* device_ = nullptr;
    bool subsystem_ = false;
};

} // namespace engine::sdl
