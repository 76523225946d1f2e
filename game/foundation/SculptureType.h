#pragma once
// The sculpture of each level index, as the analytics events name it.
#include "game/foundation/EnumValues.h"

#include <array>
#include <string>

namespace Utils {

enum class SculptureType : int { Rings = 0, Medusa = 1 };

// The value's name; a value without a name gives its decimal digits.
std::string ToString(SculptureType type);

} // namespace Utils

template <> struct EnumValues<Utils::SculptureType> {
    static constexpr std::array values{Utils::SculptureType::Rings, Utils::SculptureType::Medusa};
};
