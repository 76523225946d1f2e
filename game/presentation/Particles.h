#pragma once
// The names of the particle effects played through the particles manager.
#include "game/foundation/EnumValues.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class Particles : int { RingsBaseUpgrade = 0, RingsMerge = 1, MedusaBaseUpgrade = 2, MedusaMerge = 3 };

// The value's name; a value without a name gives its decimal digits.
std::string ToString(Particles name);
// The value with this name, if any.
std::optional<Particles> ParticlesFromName(std::string_view name);

template <> struct EnumValues<Particles> {
    static constexpr std::array values{Particles::RingsBaseUpgrade, Particles::RingsMerge,
                                       Particles::MedusaBaseUpgrade, Particles::MedusaMerge};
};
