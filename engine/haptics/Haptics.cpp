#include "engine/haptics/Haptics.h"

#include "engine/haptics/detail/HapticsReset.h"

namespace engine {

namespace {
struct State {
    bool active = true;
    int lightImpacts = 0;
    std::function<void()> backend;
    static State& Get() {
        static State state;
        return state;
    }
};
} // namespace

void Haptics::LightImpact() {
    State& s = State::Get();
    if (!s.active)
        return;
    ++s.lightImpacts;
    if (s.backend)
        s.backend();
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
void Haptics::SetBackend(std::function<void()> lightImpact) {
    State::Get().backend = std::move(lightImpact);
}

void detail::ResetHaptics() {
    State::Get().active = true;
    State::Get().lightImpacts = 0;
}

} // namespace engine
