#pragma once
// The separators numbers are shown with. The current culture follows the process locale
// (LC_ALL, else LC_NUMERIC, else LANG); without one, or with one this system does not know,
// it is the invariant culture: a point for decimals, a comma between groups of digits.
#include <optional>
#include <string>
#include <string_view>

struct NumberCulture {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";

    static NumberCulture Invariant() { return {}; }
    // The separators of a locale such as "de_DE.UTF-8", as UTF-8 text; invariant when unknown.
    static NumberCulture FromLocaleName(std::string_view name);
    // The locale name the environment selects; empty when none is set.
    static std::string LocaleNameFromEnvironment();

    // Resolved from the environment on first use.
    static const NumberCulture& Current();
    // Replaces the current culture (tests; a platform that knows the device's better); nothing
    // goes back to the process locale.
    static void SetCurrent(std::optional<NumberCulture> culture);

    friend bool operator==(const NumberCulture&, const NumberCulture&) = default;
};
