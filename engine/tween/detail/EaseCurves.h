/*
 * Maps a tween's progress t, from 0 to 1, to the eased position used to blend its value. Out
 * curves mirror their In partners as 1 - f(1 - t), and InOut curves join two half-size copies at t
 * = 0.5. Back and elastic curves leave the 0 to 1 range on the way, so blended values can
 * overshoot. It keeps no state.
 */
#pragma once
// Internal: the easing curves, inline so that the tween step evaluates them without a call.
// Eases::Evaluate is the public face of the same function.
#include "engine/tween/Ease.h"
#include "engine/tween/detail/Trig.h"

#include <cmath>

namespace engine::detail {

inline constexpr float kEasePi = 3.14159265358979323846f;

// Four parabolas of equal steepness, each shifted so that neighbours meet at height 1. At t =
// 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second gives 0.25 + 0.75 = 1. The added
// constants are the low points of the rebounds: 0.75, 0.9375 and 0.984375.
inline float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1)
        return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Integer powers are written out: the general power function costs more than the rest of a
// tween's step.
[[gnu::always_inline]] inline float EvaluateCurve(Ease ease, float t) {
    // The ends are exact for every curve, so a finished tween lands exactly on its end value.
    if (t <= 0.0f)
        return 0.0f;
    // Clamping also keeps the circular curves' square roots away from negative numbers, which a t
    // above 1 would give.
    if (t >= 1.0f)
        return 1.0f;
    constexpr float c1 = Eases::BackOvershoot;
    constexpr float c2 = c1 * 1.525f;
    // One more than c1, so that InBack reaches c3 - c1 = 1 at t = 1.
    constexpr float c3 = c1 + 1.0f;
    constexpr float c4 = 2.0f * kEasePi / 3.0f;
    constexpr float c5 = 2.0f * kEasePi / 4.5f;
    const float u = 1.0f - t;
    switch (ease) {
    case Ease::Linear:
        return t;
    // The sine curves as sines of at most a quarter turn: 1 - cos(2a) = 2 sin(a)^2.
    case Ease::InSine: {
        // The angle stays within a quarter of pi, well inside SinNear's range. At t = 0.5, 2 *
        // 0.3827^2 gives 0.293, the same as 1 - cos(pi/4).
        const float s = SinNear(t * kEasePi / 4.0f);
        return 2.0f * s * s;
    }
    case Ease::OutSine:
        return SinNear(t * kEasePi / 2.0f);
    case Ease::InOutSine: {
        const float s = SinNear(t * kEasePi / 2.0f);
        return s * s;
    }
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - u * u;
    case Ease::InOutQuad:
        // The factor makes both halves equal 0.5 in the middle (2 * 0.25); higher powers need 4, 8
        // and 16 for the same reason.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - u * u * u;
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0f - u * u * u * u;
    case Ease::InOutQuart:
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1.0f - u * u * u * u * u;
    case Ease::InOutQuint:
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
    case Ease::InExpo:
        // The power never reaches 0: just above t = 0 it is about 0.001, a tiny step up from the
        // exact 0 returned earlier.
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - u * u);
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - 4.0f * u * u) + 1.0f) / 2.0f;
    case Ease::InBack:
        // Negative while t is below c1 / c3, which is the pull back before the move.
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
        return 1.0f - u * u * (c3 * u - c1);
    case Ease::InOutBack:
        return t < 0.5f ? (4.0f * t * t * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                        : (4.0f * u * u * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    case Ease::InElastic:
        // The phase of 10.75 puts the sine at -1 when t = 1, so the curve runs into the exact end
        // without a jump.
        return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    case Ease::OutElastic:
        return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    case Ease::InOutElastic:
        return t < 0.5f
                   ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                   : (std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
    case Ease::InBounce:
        return 1.0f - OutBounce(u);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half rescales t to the full 0 to 1 range. At t = 0.25 the first half takes
        // OutBounce(0.5) = 0.766 and returns about 0.117.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // An ease value that matches no case behaves as linear.
    return t;
}

} // namespace engine::detail
