#pragma once
// A custom numeric pattern, parsed once and applied to many values.
//
//   0      a digit, always shown (leading and trailing zeros included)
//   #      a digit, shown only when significant
//   .      the culture's decimal separator; the first one counts, later ones are ignored
//   ,      between digit placeholders: group separators every three digits; right after the
//          last integer placeholder: the value is divided by 1000 for each such comma
//   'x' "x" \x   literal text
//   anything else is literal text too ("0.#K" shows a K after the number)
//
// The value is rounded to the decimals the pattern allows (correctly, from the exact binary
// value); trailing zeros after the separator are shown only down to the last 0 placeholder.
// An empty pattern shows the shortest text that reads back as the same value.
#include "game/foundation/NumberCulture.h"

#include <string>
#include <string_view>
#include <vector>

class NumberPattern {
public:
    explicit NumberPattern(std::string_view pattern);

    std::string Format(double value, const NumberCulture& culture = NumberCulture::Current()) const;
    void AppendTo(std::string& out, double value, const NumberCulture& culture) const;

    // Parses and applies in one step, for a pattern used once.
    static std::string Format(double value, std::string_view pattern,
                              const NumberCulture& culture = NumberCulture::Current());

private:
    void AppendDigits(std::string& out, double value, const NumberCulture& culture) const;

    bool general_ = false;
    bool grouping_ = false;
    int scale_ = 0;                     // divide by 1000 this many times
    int minInteger_ = 0;                // digits always shown before the separator
    int minFraction_ = 0;               // decimals always shown
    std::string prefix_;                // before the first integer placeholder
    std::vector<std::string> integer_;  // per integer placeholder: the literals after it
    std::string beforePoint_;           // literals between the integer digits and the separator (none: "")
    std::vector<std::string> fraction_; // per decimal placeholder: the literals after it
    std::string fractionPrefix_;        // literals right after the separator, before the first decimal
};
