// The browser build's floating-point to_chars/from_chars, checked against the native C++
// library's own, which is the reference the game's texts and saves were written with.
#include "compat/FloatChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds the inputs for one type from chosen edge cases, powers of two, random bit patterns and
// money amounts.
template <class F> std::vector<F> Values() {
    using Bits = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
    // 1e22 is the largest power of ten that a double holds exactly, so 1e23 beside it is already
    // rounded. Both signs of zero are listed because their texts differ.
    std::vector<F> values = {
        F(0.1),
        F(0.3),
        F(1),
        F(2),
        F(1.5),
        F(123456.789),
        F(1e22),
        F(1e23),
        F(5e-5),
        F(1e-4),
        F(9.5),
        F(100),
        F(1e15),
        F(1e16),
        F(1e17),
        std::numeric_limits<F>::max(),
        std::numeric_limits<F>::min(),
        std::numeric_limits<F>::denorm_min(),
        std::numeric_limits<F>::epsilon(),
        -F(0.5),
        F(0),
        -F(0),
        std::numeric_limits<F>::infinity(),
        -std::numeric_limits<F>::infinity(),
        std::numeric_limits<F>::quiet_NaN(),
    };
    // Powers of two are where the gap to the next value below halves.
    for (int e = -1074; e <= 1023; e += 7)
        if (F p = std::ldexp(F(1), e); std::isfinite(p) && p != 0)
            values.push_back(p);
    // The fixed seed gives the same bit patterns on each run, so a mismatch can be reproduced.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        // Raw bits reach every exponent, subnormals included, where a uniform range would give
        // mostly large numbers. For float the cast keeps the low 32 bits. Random NaNs are dropped,
        // as the list above already has one.
        const F v = std::bit_cast<F>(static_cast<Bits>(random()));
        if (!std::isnan(v))
            values.push_back(v);
    }
    // Money-sized numbers, as the game formats them.
    std::uniform_real_distribution<double> money(0, 1e7);
    // Rounded to two decimals: 1234.5678 becomes 123456.78, rounds to 123457 and ends as 1234.57.
    for (int i = 0; i < 2000; ++i)
        values.push_back(static_cast<F>(std::round(money(random) * 100) / 100));
    return values;
}

// Picks one of the three std::to_chars overloads. With plain set, fmt and precision are ignored
// and the library chooses the shorter of fixed and scientific, which is not the same as asking for
// general.
template <class F>
std::string Reference(F v, std::chars_format fmt, int precision, bool plain, bool withPrecision) {
    // Large enough for the longest text needed: the largest double has 309 digits before the point
    // in fixed style, and the tests ask for at most 40 after it.
    char buffer[2048];
    std::to_chars_result r = plain ? std::to_chars(buffer, buffer + sizeof(buffer), v)
                             : withPrecision
                                 ? std::to_chars(buffer, buffer + sizeof(buffer), v, fmt, precision)
                                 : std::to_chars(buffer, buffer + sizeof(buffer), v, fmt);
    return std::string(buffer, r.ptr);
}

template <class F>
std::string Compat(F v, std::chars_format fmt, int precision, bool plain, bool withPrecision) {
    // Shortest digits depend on the type they must identify. The float 0.1f is written 0.1, but
    // the same value taken as a double needs 0.10000000149011612, so ToChars has to be told which
    // is meant.
    constexpr bool isFloat = sizeof(F) == 4;
    char buffer[2048];
    std::to_chars_result r =
        plain           ? compat::ToChars(buffer, buffer + sizeof(buffer), v, isFloat)
        : withPrecision ? compat::ToChars(buffer, buffer + sizeof(buffer), v, isFloat, fmt, precision)
                        : compat::ToChars(buffer, buffer + sizeof(buffer), v, isFloat, fmt);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buffer, r.ptr);
}

// Compares the plain form and then each style without a precision. Failure messages give the value
// in hex, which shows its exact bits even when the decimal texts are what differ.
template <class F> void ExpectShortestLikeTheLibrary() {
    const std::chars_format styles[] = {std::chars_format::fixed, std::chars_format::scientific,
                                        std::chars_format::general, std::chars_format::hex};
    // The counter rises only when two texts differ, because && tests that first. The first ten
    // differences are printed, while the check at the end still fails with the full count.
    int mismatches = 0;
    for (F v : Values<F>()) {
        if (Compat(v, {}, 0, true, false) != Reference(v, {}, 0, true, false) && mismatches++ < 10)
            ADD_FAILURE() << "shortest of " << Reference(v, std::chars_format::hex, 0, false, false) << ": "
                          << Compat(v, {}, 0, true, false) << " instead of "
                          << Reference(v, {}, 0, true, false);
        for (auto fmt : styles)
            if (Compat(v, fmt, 0, false, false) != Reference(v, fmt, 0, false, false) && mismatches++ < 10)
                ADD_FAILURE() << "style " << static_cast<int>(fmt) << " of "
                              << Reference(v, std::chars_format::hex, 0, false, false) << ": "
                              << Compat(v, fmt, 0, false, false) << " instead of "
                              << Reference(v, fmt, 0, false, false);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FloatChars, ShortestTextsMatchTheNativeLibrary) {
    ExpectShortestLikeTheLibrary<double>();
    ExpectShortestLikeTheLibrary<float>();
}

// Rounding is the main risk here. At precision 2, 0.125 and 0.375 are exact ties and give 0.12 and
// 0.38, while 1.005 is stored slightly below its written value and gives 1.00.
TEST(FloatChars, TextsWithAPrecisionMatchTheNativeLibrary) {
    const std::chars_format styles[] = {std::chars_format::fixed, std::chars_format::scientific,
                                        std::chars_format::general, std::chars_format::hex};
    int mismatches = 0;
    // A generic lambda, so that doubles and floats go through the same checks and share one
    // counter.
    const auto check = [&](auto v) {
        for (auto fmt : styles)
            for (int precision : {0, 1, 2, 3, 6, 17, 40})
                if (Compat(v, fmt, precision, false, true) != Reference(v, fmt, precision, false, true) &&
                    mismatches++ < 10)
                    ADD_FAILURE() << "style " << static_cast<int>(fmt) << "." << precision << " of "
                                  << Reference(v, {}, 0, true, false) << ": "
                                  << Compat(v, fmt, precision, false, true) << " instead of "
                                  << Reference(v, fmt, precision, false, true);
    };
    const std::vector<double> doubles = Values<double>();
    // Every seventh value keeps the run short, as each one is converted with 4 styles at 7
    // precisions by both libraries.
    for (std::size_t i = 0; i < doubles.size(); i += 7)
        check(doubles[i]);
    // Ties at the rounding digit go to the even neighbour of the exact binary value.
    for (double v : {0.125, 0.375, 2.5, 0.5, 1.005, 1e300, -0.0})
        check(v);
    // 1e-40f is subnormal and 3.4e38f lies just under the largest float.
    for (float v : {0.1f, 2.5f, 1e-40f, 3.4e38f})
        check(v);
    EXPECT_EQ(mismatches, 0);
}

// 123.25 needs six characters and 1.500 needs five, so neither fits into four. 1.50 fills the
// buffer exactly and must succeed, since to_chars writes no terminating zero.
TEST(FloatChars, ATooSmallBufferIsReportedAndKeepsItsEnd) {
    char buffer[4];
    const auto shortest = compat::ToChars(buffer, buffer + sizeof(buffer), 123.25, false);
    EXPECT_EQ(shortest.ec, std::errc::value_too_large);
    EXPECT_EQ(shortest.ptr, buffer + sizeof(buffer));
    const auto fixed =
        compat::ToChars(buffer, buffer + sizeof(buffer), 1.5, false, std::chars_format::fixed, 3);
    EXPECT_EQ(fixed.ec, std::errc::value_too_large);
    const auto fits =
        compat::ToChars(buffer, buffer + sizeof(buffer), 1.5, false, std::chars_format::fixed, 2);
    EXPECT_EQ(fits.ec, std::errc());
    EXPECT_EQ(std::string(buffer, fits.ptr), "1.50");
}

// Gives each text to both readers and compares error code, stopping point and value. The native
// result is the expectation, so the table holds only inputs.
TEST(FloatChars, ReadingMatchesTheNativeLibrary) {
    struct Case {
        const char* text;
        std::chars_format fmt;
    };
    const auto general = std::chars_format::general;
    // Many entries stop partway and are still valid: "1e" reads 1 and stops before the e, and
    // "0x1p3" reads 0 and stops before the x, even in hex style, because from_chars takes no
    // prefix. A leading plus or space is refused.
    const Case cases[] = {
        {"0.1", general},
        {"-2.5e3", general},
        {"1e", general},
        {"1e+", general},
        {"1.", general},
        {".5", general},
        {".", general},
        {"", general},
        {"-", general},
        {"+1", general},
        {" 1", general},
        {"1e400", general},
        {"-1e400", general},
        {"1e-400", general},
        {"4e-320", general},
        {"inf", general},
        {"-Infinity", general},
        {"infinit", general},
        {"nan", general},
        {"nan(abc_1)x", general},
        {"nan(", general},
        {"12abc", general},
        {"0x1p3", general},
        {"1e5", std::chars_format::fixed},
        {"2.5", std::chars_format::scientific},
        {"2.5e-1", std::chars_format::scientific},
        {"1.8p+1", std::chars_format::hex},
        {"ffp-4", std::chars_format::hex},
        {"0x1p3", std::chars_format::hex},
        {"1.5E+2", general},
        {"00012.50000", general},
        {"1234567890123456789012345", general},
    };
    for (const Case& c : cases) {
        const char* last = c.text + std::char_traits<char>::length(c.text);
        // from_chars leaves its output alone on failure, so a refused text must leave -7 in both.
        // No text in the table has that value.
        double expected = -7, actual = -7;
        const auto want = std::from_chars(c.text, last, expected, c.fmt);
        const auto got = compat::FromChars(c.text, last, actual, c.fmt);
        EXPECT_EQ(got.ec, want.ec) << c.text;
        EXPECT_EQ(got.ptr - c.text, want.ptr - c.text) << c.text;
        // NaN is not equal to itself, so it needs a test of its own.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << c.text;
        } else {
            EXPECT_EQ(actual, expected) << c.text;
        }
        // Read again as float because the limits differ: 4e-320 is a subnormal double but too
        // small for any float other than zero.
        float expectedFloat = -7, actualFloat = -7;
        const auto wantFloat = std::from_chars(c.text, last, expectedFloat, c.fmt);
        const auto gotFloat = compat::FromChars(c.text, last, actualFloat, c.fmt);
        EXPECT_EQ(gotFloat.ec, wantFloat.ec) << c.text << " as float";
        if (!std::isnan(expectedFloat)) {
            EXPECT_EQ(actualFloat, expectedFloat) << c.text << " as float";
        }
    }
}

} // namespace
