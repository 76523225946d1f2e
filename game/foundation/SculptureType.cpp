/*
 * Gives a sculpture type's name, or its digits for a value outside the enum.
 */
#include "game/foundation/SculptureType.h"

namespace Utils {

std::string ToString(SculptureType type) {
    switch (type) {
    case SculptureType::Rings:
        return "Rings";
    case SculptureType::Medusa:
        return "Medusa";
    }
    return std::to_string(static_cast<int>(type));
}

} // namespace Utils
