#pragma once
// Easing curves: functions from the progress of a tween (0..1) to the share of the way it has
// moved. All start at 0 and end at exactly 1; Back and Elastic overshoot in between.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace Eases {
// What a tween uses unless told otherwise.
inline constexpr Ease Default = Ease::OutQuad;
// How far the Back curves overshoot.
inline constexpr float BackOvershoot = 1.70158f;

float Evaluate(Ease ease, float t);
// The enumerator's name ("OutBack"); FromName is its inverse and gives nothing for an unknown name.
std::string_view Name(Ease ease);
std::optional<Ease> FromName(std::string_view name);
} // namespace Eases

} // namespace engine
