#pragma once
// Haptics: short vibrations for feedback. Switched off, every call does nothing at all.
// Impacts that happen are counted, so tests can see them without a device; a backend that has
// a vibrator installs itself to be told of each one.
#include <functional>

namespace engine {

// How firm a vibration is: a light tap (a purchase, a tap on the sculpture) or a firmer,
// longer one (a merge coming together).
enum class HapticImpact { Light, Medium };

class Haptics {
public:
    static void LightImpact();
    static void MediumImpact();
    static void SetHapticsActive(bool active);
    static bool IsHapticsActive();
    // Impacts delivered since the engine was last reset.
    static int LightImpactCount();
    static int MediumImpactCount();
    // How long a vibrator runs for an impact, in milliseconds.
    static unsigned Milliseconds(HapticImpact impact);
    // Called for every delivered impact; an empty function removes it. Kept across resets.
    static void SetBackend(std::function<void(HapticImpact)> impact);
};

namespace detail {
// Engine reset: haptics on again and the impact counts back to zero; the backend stays.
void ResetHaptics();
} // namespace detail

} // namespace engine
