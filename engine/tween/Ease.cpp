/*
 * Maps easing curves to names and back through one table indexed by enumerator value, and passes
 * evaluation on to the shared curve code.
 */
#include "engine/tween/Ease.h"

#include "engine/tween/detail/EaseCurves.h"

#include <array>
#include <cmath>

namespace engine::Eases {

namespace {

// Must follow the enumerator order, since an index here is cast to and from Ease; the assertion
// below checks only the count, so two swapped names would still compile.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};
static_assert(kNames.size() == static_cast<std::size_t>(Ease::InOutBounce) + 1);

} // namespace

float Evaluate(Ease ease, float t) {
    return detail::EvaluateCurve(ease, t);
}

std::string_view Name(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

// The match is exact: "OutBack" gives value 23, "outback" nothing.
std::optional<Ease> FromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<Ease>(i);
    return std::nullopt;
}

} // namespace engine::Eases
