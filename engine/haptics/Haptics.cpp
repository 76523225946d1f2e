#include "engine/haptics/Haptics.h"

namespace engine {

namespace {
struct State {
    bool active = true;
    int lightImpacts = 0;
    int mediumImpacts = 0;
    std::function<void(HapticImpact)> backend;
    static State& Get() {
        static State state;
        return state;
    }
};

void Deliver(HapticImpact impact, int& count) {
    State& s = State::Get();
    if (!s.active)
        return;
    ++count;
    if (s.backend)
        s.backend(impact);
}
} // namespace

void Haptics::LightImpact() {
    Deliver(HapticImpact::Light, State::Get().lightImpacts);
}
void Haptics::MediumImpact() {
    Deliver(HapticImpact::Medium, State::Get().mediumImpacts);
}

void Haptics::SetHapticsActive(bool active) {
    State::Get().active = active;
}
bool Haptics::IsHapticsActive() {
    return State::Get().active;
}
int Haptics::LightImpactCount() {
    return State::Get().lightImpacts;
}
int Haptics::MediumImpactCount() {
    return State::Get().mediumImpacts;
}
unsigned Haptics::Milliseconds(HapticImpact impact) {
    // A light tap is felt rather than heard; a merge lasts long enough to tell it apart.
    return impact == HapticImpact::Light ? 18 : 45;
}
void Haptics::SetBackend(std::function<void(HapticImpact)> impact) {
    State::Get().backend = std::move(impact);
}

void detail::ResetHaptics() {
    State::Get().active = true;
    State::Get().lightImpacts = 0;
    State::Get().mediumImpacts = 0;
}

} // namespace engine
