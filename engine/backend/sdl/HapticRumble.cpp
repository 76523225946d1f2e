/*
 * Opens the first haptic device that can play a simple rumble and holds it until Close, which is
 * also the clean-up for a failed Open and for the destructor.
 */
#include "engine/backend/sdl/HapticRumble.h"

#include <SDL2/SDL.h>

namespace engine::sdl {

HapticRumble::~HapticRumble() {
    Close();
}

bool HapticRumble::Open() {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
        return false;
    // Recorded at once, so that Close gives the subsystem back even when no device is found.
    subsystem_ = true;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h)
            continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            device_ = h;
            return true;
        }
        SDL_HapticClose(h);
    }
    Close();
    return false;
}

void HapticRumble::Close() {
    // The device has to be closed before its subsystem is shut down.
    if (device_) {
        SDL_HapticRumbleStop(device_);
        SDL_HapticClose(device_);
        device_ = nullptr;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        subsystem_ = false;
    }
}

void HapticRumble::Pulse(float strength, unsigned milliseconds) {
    if (device_)
        SDL_HapticRumblePlay(device_, strength, milliseconds);
}

} // namespace engine::sdl
