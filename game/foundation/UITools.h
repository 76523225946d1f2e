#pragma once
// The game's own interface tools: whether the pointer is on the interface, and the short
// money text shown everywhere.
#include "game/foundation/CoinAmount.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace Tovalin::UI::Tools {

class UITools {
public:
    // Whether the pointer (the first touch on a touch screen) is over an interface element
    // that takes pointer hits, a transparent one included; presses there are not meant for
    // the scene.
    static bool IsPointerOverUI();

    // A coin amount shortened to a few significant digits and a unit letter (K, M, B, T, Qa,
    // Qi), with the current culture's separators: 1234 is 1.23K, 999999 is 1000K.
    static std::string ShrinkWorker(std::uint64_t Value);

    // Any number as a coin amount: negative and not-a-number values count as 0, fractions are
    // rounded half to even, and values past the largest amount count as the largest.
    template <class T>
    requires std::is_arithmetic_v<T>
    static std::string ToMoneyFormat(T Value) { return ShrinkWorker(ToCoinAmount(Value)); }
};

} // namespace Tovalin::UI::Tools
