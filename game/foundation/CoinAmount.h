#pragma once
// Any number as a coin amount (coins are unsigned 64-bit everywhere): negative and
// not-a-number values count as 0, fractions are rounded half to even, and values past the
// largest amount count as the largest instead of wrapping.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

template <class T>
requires std::is_arithmetic_v<T> std::uint64_t ToCoinAmount(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        // Wide enough for every float and double amount: from about 2^64 - 2^39 up a float
        // rounds to 2^64 itself, which no longer fits.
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
