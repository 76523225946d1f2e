#pragma once
// Haptics: short vibrations for feedback. Switched off, every call does nothing at all.
// Impacts that happen are counted, so tests can see them without a device; a backend that has
// a vibrator installs itself to be told of each one.
#include <functional>

namespace engine {

class Haptics {
public:
    static void LightImpact();
    static void SetHapticsActive(bool active);
    static bool IsHapticsActive();
    // Impacts delivered since the engine was last reset.
    static int LightImpactCount();
    // Called for every delivered impact; an empty function removes it. Kept across resets.
    static void SetBackend(std::function<void()> lightImpact);
};

} // namespace engine
