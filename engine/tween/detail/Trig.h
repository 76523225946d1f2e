#pragma once
// Internal: the sines the tweens need, without the general library function (which costs more
// than the rest of a tween's step). Within a few float ulps of std::sin.
#include <cmath>
#include <cstdint>

namespace engine::detail {

// sin(x) for |x| <= pi/2: an odd polynomial of degree 9 fitted for the least greatest error
// (1.5e-7) over that range.
inline float SinNear(float x) {
    const float x2 = x * x;
    return x * (0.99999997659f +
                x2 * (-0.16666647635f +
                      x2 * (0.0083328998276f + x2 * (-0.00019800897987f + x2 * 2.5904889014e-6f))));
}

// sin(2 pi turns) for any number of turns (up to a few million).
inline float SinTurns(float turns) {
    // The nearest whole turn away leaves a fraction in [-1/2, 1/2]; beyond a quarter turn either
    // way it folds back by symmetry (sin(pi - a) = sin a). No branches: the fraction is as good
    // as random, and mispredicted branches would cost more than the polynomial.
    const float whole = static_cast<float>(static_cast<std::int64_t>(turns + std::copysign(0.5f, turns)));
    const float f = turns - whole;
    const float folded = std::copysign(0.25f - std::fabs(std::fabs(f) - 0.25f), f);
    return SinNear(folded * 6.28318530717959f);
}

} // namespace engine::detail
