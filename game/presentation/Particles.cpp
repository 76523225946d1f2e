/*
 * Converts effect names to text and back through one table indexed by the enum's value.
 */
#include "game/presentation/Particles.h"

namespace {
// The order must follow the enum's values, since both directions use the index as the value.
constexpr std::string_view kNames[] = {"RingsBaseUpgrade", "RingsMerge", "MedusaBaseUpgrade", "MedusaMerge"};
}

std::string ToString(Particles name) {
    const int value = static_cast<int>(name);
    if (value >= 0 && value < static_cast<int>(std::size(kNames)))
        return std::string(kNames[value]);
    // A value of 7 becomes "7", which ParticlesFromName does not turn back.
    return std::to_string(value);
}

std::optional<Particles> ParticlesFromName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (kNames[i] == name)
            return static_cast<Particles>(i);
    return std::nullopt;
}
