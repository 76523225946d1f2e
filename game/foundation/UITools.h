#pragma once
// The game's own interface tools: whether the pointer is on the interface, and the short
// money text shown everywhere.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>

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
    static std::string ToMoneyFormat(T Value) { return ShrinkWorker(ToAmount(Value)); }

private:
    template <class T> static std::uint64_t ToAmount(T value) {
        if constexpr (std::is_floating_point_v<T>) {
            const long double rounded = std::nearbyint(static_cast<long double>(value));
            if (!(rounded > 0))
                return 0;
            if (rounded >= 18446744073709551616.0L)
                return std::numeric_limits<std::uint64_t>::max();
            return static_cast<std::uint64_t>(rounded);
        } else if constexpr (std::is_signed_v<T>) {
            return value < 0 ? 0 : static_cast<std::uint64_t>(value);
        } else {
            return static_cast<std::uint64_t>(value);
        }
    }
};

} // namespace Tovalin::UI::Tools
