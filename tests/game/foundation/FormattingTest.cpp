/*
 * Pins down how numbers become text: digit patterns such as "#,0.0", the shortened amounts of
 * UITools, and the tagged amounts of HelperMethods. The pattern tests pass a culture in as an
 * argument, while the UITools amounts read the process-wide current culture, so their tests set it
 * through CultureScope, which clears it on exit. The culture tests cover where the default comes
 * from, a locale name or the environment, and put back what they change. The last test compares
 * the formatter with std::to_chars over seeded pseudo-random values.
 */
#include "game/foundation/HelperMethods.h"
#include "game/foundation/NumberCulture.h"
#include "game/foundation/NumberPattern.h"
#include "game/foundation/UITools.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

using OrvikSDK::Internal::Tools::HelperMethods;
using Tovalin::UI::Tools::UITools;

namespace {

const NumberCulture kPoint = NumberCulture::Invariant();
// The decimal separator comes first and the group separator second, the reverse of the point
// culture.
const NumberCulture kComma{",", "."};

// Sets the current culture for one test and gives the process locale back afterwards.
class CultureScope {
public:
    explicit CultureScope(const NumberCulture& culture) { NumberCulture::SetCurrent(culture); }
    ~CultureScope() { NumberCulture::SetCurrent(std::nullopt); }
};

struct PatternCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(NumberPatternFormat, PlaceholdersSeparatorsAndLiterals) {
    // Some rows show rules that are easy to break. A comma after the last integer placeholder
    // divides by 1000, so 1234567 with "0,,.#" becomes 1.234567 and prints 1.2. A value that
    // rounds to zero loses its sign, as -0.001 does. A literal between placeholders keeps its
    // place counted from the right, so 1234 with "0-0" gives 123-4. Spare digits go in front of
    // the first placeholder, and "#" alone prints nothing for zero.
    const PatternCase cases[] = {
        {0, "0.#", "0"},
        {1, "0.##", "1"},
        {1.5, "0.##", "1.5"},
        {1.234, "0.##", "1.23"},
        {1.26, "0.#", "1.3"},
        {999.999, "0.##", "1000"},
        {1.5, "0.00", "1.50"},
        {1.5, "0.0#", "1.5"},
        {1.005, "0.0#", "1.0"}, // rounding works from the exact binary value, just below 1.005
        {5, "000", "005"},
        {5, "#0#", "05"},
        {0, "#,0", "0"},
        {0, "#,#", ""},
        {999, "#,0", "999"},
        {1234, "#,#", "1,234"},
        {1234567, "#,0", "1,234,567"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {1e20, "#,0", "100,000,000,000,000,000,000"},
        {0.5, ".0", ".5"},
        {1.5, ".0", "1.5"},
        {0, ".0", ".0"},
        {1234, "0,", "1"},
        {1234567, "0,,.#", "1.2"},
        {-1.234, "0.##", "-1.23"},
        {-0.001, "0.#", "0"},
        {-1234, "#,0", "-1,234"},
        {2.5, "0.#K", "2.5K"},
        {3, "0.#Qi", "3Qi"},
        {3.25, "0.##Qa", "3.25Qa"},
        {12, "$0", "$12"},
        {1234, "0-0", "123-4"},
        {7, "'#'0", "#7"},
        {7, "\\#0\\%", "#7%"},
        {7, "\"0.\"0", "0.7"},
        {0.1, "", "0.1"},
        {std::nan(""), "0.#", "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberPattern::Format(c.value, c.pattern, kPoint), c.expected)
            << c.value << " with \"" << c.pattern << "\"";
}

TEST(NumberPatternFormat, UsesTheCulturesSeparators) {
    EXPECT_EQ(NumberPattern::Format(1234567.5, "#,0.0", kComma), "1.234.567,5");
    EXPECT_EQ(NumberPattern::Format(0.25, "", kComma), "0,25");
    // The group separator here takes three bytes in UTF-8, so separators have to be handled as
    // strings and not as single characters.
    const NumberCulture french{",", "\u202f"};
    EXPECT_EQ(NumberPattern::Format(1234.5, "#,0.##", french), "1\u202f234,5");
}

TEST(ShrinkWorker, EveryBoundaryOfTheTableInPointAndCommaCultures) {
    struct Case {
        std::uint64_t value;
        const char* point;
        const char* comma;
    };
    // The suffix is chosen from the value before rounding, which is why 999'999 prints 1000K and
    // not 1M. The number of decimals depends on the size within a suffix: 1'234 keeps two and
    // gives 1.23K, while 123'456 keeps one and gives 123.5K. Trailing zeros are dropped, so 99'999
    // prints 100K.
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1'000, "1K", "1K"},
        {1'234, "1.23K", "1,23K"},
        {99'999, "100K", "100K"},
        {100'000, "100K", "100K"},
        {123'456, "123.5K", "123,5K"},
        {999'999, "1000K", "1000K"},
        {1'000'000, "1M", "1M"},
        {1'500'000, "1.5M", "1,5M"},
        {99'999'999, "100M", "100M"},
        {100'000'000, "100M", "100M"},
        {999'999'999, "1000M", "1000M"},
        {1'000'000'000, "1B", "1B"},
        {2'500'000'000, "2.5B", "2,5B"},
        {9'999'999'999, "10B", "10B"},
        {10'000'000'000, "10B", "10B"},
        {12'340'000'000, "12.3B", "12,3B"},
        {999'999'999'999, "1000B", "1000B"},
        {1'000'000'000'000, "1T", "1T"},
        {9'999'999'999'999, "10T", "10T"},
        {10'000'000'000'000, "10T", "10T"},
        {999'999'999'999'999, "1000T", "1000T"},
        {1'000'000'000'000'000, "1Qa", "1Qa"},
        {9'999'999'999'999'999, "10Qa", "10Qa"},
        {10'000'000'000'000'000, "10Qa", "10Qa"},
        {123'456'789'012'345'678, "123.5Qa", "123,5Qa"},
        // As a double this is already 1e18: the Qi row takes it.
        {999'999'999'999'999'999, "1Qi", "1Qi"},
        {1'000'000'000'000'000'000, "1Qi", "1Qi"},
        {1'234'000'000'000'000'000, "1.23Qi", "1,23Qi"},
        {9'999'999'999'999'999'999u, "10Qi", "10Qi"},
        {10'000'000'000'000'000'000u, "10Qi", "10Qi"},
        {std::numeric_limits<std::uint64_t>::max(), "18.4Qi", "18,4Qi"},
    };
    for (const auto& c : cases) {
        {
            // The inner block ends the point culture before the comma one is set, since both
            // scopes write the same process-wide setting.
            CultureScope point(kPoint);
            EXPECT_EQ(UITools::ShrinkWorker(c.value), c.point) << c.value;
        }
        CultureScope comma(kComma);
        EXPECT_EQ(UITools::ShrinkWorker(c.value), c.comma) << c.value;
    }
}

// Amounts are unsigned, so negative numbers and NaN become 0. Ties round to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4. A number too large for 64 bits, such as 1e30, is held at the
// largest amount, 18.4Qi.
TEST(ShrinkWorker, ToMoneyFormatTakesAnyNumberAsAnAmount) {
    CultureScope point(kPoint);
    EXPECT_EQ(UITools::ToMoneyFormat(std::uint64_t{1'234}), "1.23K");
    EXPECT_EQ(UITools::ToMoneyFormat(1234.4), "1.23K");
    EXPECT_EQ(UITools::ToMoneyFormat(-5), "0");
    EXPECT_EQ(UITools::ToMoneyFormat(-5.5f), "0");
    EXPECT_EQ(UITools::ToMoneyFormat(std::nan("")), "0");
    EXPECT_EQ(UITools::ToMoneyFormat(2.5), "2");
    EXPECT_EQ(UITools::ToMoneyFormat(3.5), "4");
    EXPECT_EQ(UITools::ToMoneyFormat(1e30), "18.4Qi");
}

TEST(CurrencyFormat, FixedSeparatorsInMonospaceRuns) {
    CultureScope point(kPoint); // the device culture must not matter
    struct Case {
        std::int64_t num;
        const char* tagged;
        const char* plain;
    };
    // Zero and negative numbers come out as bare digits, with no tags, grouping or suffix.
    // Positive ones below 10'000 are grouped with a space, and from there on they are shortened
    // with a decimal comma. 1'234'567 keeps two decimals, 1,23M, but 12'345'678 keeps one, 12,3M.
    // T is the last suffix, so the largest value runs on to 9223372T.
    const Case cases[] = {
        {0, "0", "0"},
        {-5, "-5", "-5"},
        {-1'234'567, "-1234567", "-1234567"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808", "-9223372036854775808"},
        {7, "<mspace=0.6em>7</mspace>", "7"},
        {1'234, "<mspace=0.6em>1</mspace> <mspace=0.6em>234</mspace>", "1 234"},
        {9'999, "<mspace=0.6em>9</mspace> <mspace=0.6em>999</mspace>", "9 999"},
        {10'000, "<mspace=0.6em>10</mspace>K", "10K"},
        {12'345, "<mspace=0.6em>12</mspace>,<mspace=0.6em>3</mspace>K", "12,3K"},
        {999'999, "<mspace=0.6em>1000</mspace>K", "1000K"},
        {1'234'567, "<mspace=0.6em>1</mspace>,<mspace=0.6em>23</mspace>M", "1,23M"},
        {12'345'678, "<mspace=0.6em>12</mspace>,<mspace=0.6em>3</mspace>M", "12,3M"},
        {2'500'000'000, "<mspace=0.6em>2</mspace>,<mspace=0.6em>5</mspace>B", "2,5B"},
        {123'400'000'000, "<mspace=0.6em>123</mspace>,<mspace=0.6em>4</mspace>B", "123,4B"},
        {1'230'000'000'000, "<mspace=0.6em>1</mspace>,<mspace=0.6em>23</mspace>T", "1,23T"},
        {std::numeric_limits<std::int64_t>::max(), "<mspace=0.6em>9223372</mspace>T", "9223372T"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelperMethods::CurrencyFormat(c.num), c.tagged) << c.num;
        EXPECT_EQ(HelperMethods::CurrencyFormatNoTag(c.num), c.plain) << c.num;
    }
}

TEST(Culture, InvariantWithoutAKnownLocale) {
    for (const char* name : {"", "C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"})
        EXPECT_EQ(NumberCulture::FromLocaleName(name), NumberCulture::Invariant()) << name;
}

TEST(Culture, AnInstalledLocaleGivesItsSeparators) {
    // The locale is opened only to learn whether the system has it, and is freed before the real
    // check. Without it the test is skipped, because the lookup would fall back to the invariant
    // culture.
    locale_t german = ::newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (!german)
        GTEST_SKIP() << "this system has no de_DE.UTF-8 locale";
    ::freelocale(german);
    EXPECT_EQ(NumberCulture::FromLocaleName("de_DE.UTF-8").decimalSeparator, ",");
}

TEST(Culture, TheEnvironmentChoosesLcAllThenLcNumericThenLang) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(name);
        // The value is copied because setenv may invalidate the pointer getenv returned. An empty
        // optional keeps an unset variable apart from one set to an empty string.
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    ::setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    ::setenv("LC_ALL", "", 1);
    // LC_ALL is set but empty here, which counts as not set, so the choice passes on to
    // LC_NUMERIC.
    EXPECT_EQ(NumberCulture::LocaleNameFromEnvironment(), "de_DE.UTF-8");
    ::setenv("LC_ALL", "it_IT.UTF-8", 1);
    EXPECT_EQ(NumberCulture::LocaleNameFromEnvironment(), "it_IT.UTF-8");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_NUMERIC");
    EXPECT_EQ(NumberCulture::LocaleNameFromEnvironment(), "fr_FR.UTF-8");
    ::unsetenv("LANG");
    EXPECT_EQ(NumberCulture::LocaleNameFromEnvironment(), "");
    // All three variables are unset by now, so only those that had a value before need writing
    // back.
    for (const auto& s : saved)
        if (s.value)
            ::setenv(s.name, s.value->c_str(), 1);
}

TEST(Culture, AChosenCultureReplacesTheProcessLocaleUntilCleared) {
    // The process culture is read before one is chosen, to have something to compare with after
    // clearing.
    const NumberCulture process = NumberCulture::Current();
    NumberCulture::SetCurrent(kComma);
    EXPECT_EQ(NumberCulture::Current(), kComma);
    NumberCulture::SetCurrent(std::nullopt);
    EXPECT_EQ(NumberCulture::Current(), process);
}

} // namespace

namespace {

// Whatever shortcut the formatter takes, its digits are those of correct rounding.
TEST(NumberPatternFormat, RoundsLikeTheStandardLibraryAtEveryPrecision) {
    // The fixed seed makes each run test the same values, so a failure can be repeated.
    std::uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly. Dividing by
        // 9007199254740992, which is 2 to the 53rd, then gives a value from 0 up to but not
        // including 1.
        return state >> 11;
    };
    for (int precision : {0, 1, 2, 3, 4, 8, 9}) {
        const NumberPattern pattern(
            precision == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(precision), '0'));
        for (int i = 0; i < 20000; ++i) {
            // Values of every size, and ties or near-ties of this precision.
            const double magnitude = std::pow(10.0, static_cast<double>(next() % 19) - 4);
            double value = static_cast<double>(next()) / 9007199254740992.0 * magnitude;
            // Every fourth value is moved to the middle between two results. At precision 2, 1.234
            // becomes (123 + 0.5) / 100 = 1.235, where a formatter that scales and rounds in
            // floating point is most likely to pick the wrong side.
            if (i % 4 == 0)
                value = (std::floor(value * std::pow(10.0, precision)) + 0.5) / std::pow(10.0, precision);
            char expected[400];
            // to_chars writes no terminating zero, so the string is built from the end pointer.
            // Values stay near 1e14 at most with nine decimals, far below the buffer's 400
            // characters.
            const auto end = std::to_chars(expected, expected + sizeof(expected), value,
                                           std::chars_format::fixed, precision);
            // ASSERT ends the test at the first mismatch, where EXPECT could report up to 140'000
            // of them.
            ASSERT_EQ(pattern.Format(value, kPoint), std::string(expected, end.ptr))
                << value << " at " << precision;
        }
    }
}

} // namespace
