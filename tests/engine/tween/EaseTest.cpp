/*
 * Checks the easing functions on their own, without a running engine. One table fixes values in
 * the middle of the curves, and separate checks cover the exact ends, the size of the overshoot,
 * the names and the sine routine. The list of eases drives the checks of ends and names, so an
 * ease left out of it would go untested there.
 */
#include "engine/tween/Ease.h"
#include "engine/tween/detail/Trig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

// The expected value is a double so that the reference keeps more digits than the float under
// test. Some InOut eases appear at both 0.25 and 0.75 because their halves follow different
// formulas: InOutQuad is 2 * 0.0625 = 0.125 at the first and 1 - 0.125 = 0.875 at the second.
struct Point {
    Ease ease;
    float t;
    double expected; // worked out by hand from the textbook formula
};

// Reference points away from the ends, where a wrong branch or constant shows.
constexpr Point kPoints[] = {
    {Ease::Linear, 0.25f, 0.25},
    {Ease::InSine, 0.5f, 0.29289321881},     // 1 - cos(pi/4)
    {Ease::OutSine, 0.5f, 0.70710678118},    // sin(pi/4)
    {Ease::InOutSine, 0.25f, 0.14644660940}, // (1 - cos(pi/4)) / 2
    {Ease::InQuad, 0.5f, 0.25},
    {Ease::OutQuad, 0.5f, 0.75},
    {Ease::InOutQuad, 0.25f, 0.125},
    {Ease::InOutQuad, 0.75f, 0.875},
    {Ease::InCubic, 0.5f, 0.125},
    {Ease::OutCubic, 0.5f, 0.875},
    {Ease::InOutCubic, 0.25f, 0.0625},
    {Ease::InOutCubic, 0.75f, 0.9375},
    {Ease::InQuart, 0.5f, 0.0625},
    {Ease::OutQuart, 0.5f, 0.9375},
    {Ease::InOutQuart, 0.25f, 0.03125},
    {Ease::InQuint, 0.5f, 0.03125},
    {Ease::OutQuint, 0.5f, 0.96875},
    {Ease::InOutQuint, 0.25f, 0.015625},
    {Ease::InExpo, 0.5f, 0.03125}, // 2^-5
    {Ease::OutExpo, 0.5f, 0.96875},
    {Ease::InOutExpo, 0.25f, 0.015625},
    {Ease::InOutExpo, 0.75f, 0.984375},
    {Ease::InCirc, 0.5f, 0.13397459622}, // 1 - sqrt(3/4)
    {Ease::OutCirc, 0.5f, 0.86602540378},
    {Ease::InOutCirc, 0.25f, 0.06698729811},
    {Ease::InBack, 0.5f, -0.0876975}, // 2.70158/8 - 1.70158/4
    {Ease::OutBack, 0.5f, 1.0876975},
    {Ease::InOutBack, 0.25f, -0.09968184},
    {Ease::InElastic, 0.5f, -0.015625}, // -2^-5 sin(pi/6)
    {Ease::OutElastic, 0.5f, 1.015625},
    {Ease::InOutElastic, 0.25f, 0.01196944},
    {Ease::OutBounce, 0.25f, 0.47265625}, // 7.5625 / 16
    {Ease::OutBounce, 0.5f, 0.765625},
    {Ease::InBounce, 0.5f, 0.234375},
    {Ease::InOutBounce, 0.25f, 0.1171875},
};

TEST(Ease, ValuesAtReferencePointsMatchTheirFormulas) {
    for (const Point& p : kPoints)
        EXPECT_NEAR(Eases::Evaluate(p.ease, p.t), p.expected, 2e-6) << Eases::Name(p.ease) << " at " << p.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : kAll) {
        // Compared exactly, so that a finished tween can rest on its end value. The plain
        // exponential formula would give 2^-10 at 0, so the ends need treatment of their own.
        EXPECT_EQ(Eases::Evaluate(e, 0.0f), 0.0f) << Eases::Name(e);
        EXPECT_EQ(Eases::Evaluate(e, 1.0f), 1.0f) << Eases::Name(e);
    }
}

TEST(Ease, BackOvershootsByTheStandardTenPercent) {
    float highest = 0, lowest = 0;
    // Fine sampling stands in for solving for the peak, which lies near t = 0.58 for OutBack at
    // about 1.1. InBack is the same curve turned round, so its lowest point mirrors that at about
    // -0.1.
    for (int i = 0; i <= 10000; ++i) {
        const float t = static_cast<float>(i) / 10000.0f;
        highest = std::max(highest, Eases::Evaluate(Ease::OutBack, t));
        lowest = std::min(lowest, Eases::Evaluate(Ease::InBack, t));
    }
    // With the overshoot 1.70158 the curve peaks 10% past the end.
    EXPECT_NEAR(highest, 1.0998, 5e-4);
    EXPECT_NEAR(lowest, -0.0998, 5e-4);
}

TEST(Ease, NamesRoundTripAndUnknownNamesGiveNothing) {
    for (Ease e : kAll)
        EXPECT_EQ(Eases::FromName(Eases::Name(e)), e);
    // Lookup goes by exact spelling, case included: OutBack is found, outback is not.
    EXPECT_EQ(Eases::FromName("OutBack"), Ease::OutBack);
    EXPECT_EQ(Eases::FromName("InOutSine"), Ease::InOutSine);
    EXPECT_FALSE(Eases::FromName("outback").has_value());
    EXPECT_FALSE(Eases::FromName("").has_value());
    EXPECT_EQ(Eases::Default, Ease::OutQuad);
}

} // namespace

namespace {
// The sines behind the sine eases and the punch: close to the library's over many turns.
TEST(Ease, SinesMatchTheLibrarysOverManyTurns) {
    float worst = 0;
    for (int i = -20000; i <= 20000; ++i) {
        // Covers about 14.6 turns each way, negative angles included, with some 1368 samples to a
        // turn.
        const float turns = static_cast<float>(i) * 0.000731f;
        // The reference is worked out in double and rounded once, so nearly all of the difference
        // measured comes from SinTurns.
        worst = std::max(worst, std::fabs(engine::detail::SinTurns(turns) -
                                          static_cast<float>(std::sin(6.283185307179586 * turns))));
    }
    EXPECT_LT(worst, 2e-6f);
}
} // namespace
