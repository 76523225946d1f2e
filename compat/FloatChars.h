#pragma once
// Floating-point to_chars and from_chars on the C library's printf and strtod, for a C++
// library that lacks them (libc++ 13; see compat/std/charconv). The C library must print and
// read exactly, as musl and glibc do. Results follow the standard: the shortest text that
// reads back as the same value (the closest of those), the `fixed`, `scientific`, `general`
// and `hex` styles with and without a precision, no locale, no leading whitespace or '+' when
// reading, and errc::value_too_large / errc::result_out_of_range.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace compat {
namespace detail {

// A decimal d.ddd × 10^exponent with no trailing zeros in the digits.
struct Decimal {
    char digits[24];
    int count;
    int exponent;
};

template <class F> inline F Parse(const char* text) {
    if constexpr (sizeof(F) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// The digits of `value` (finite, positive) correctly rounded to `precision` significant digits.
inline void Rounded(double value, int precision, Decimal& out) {
    char text[48];
    std::snprintf(text, sizeof(text), "%.*e", precision - 1, value);
    out.count = 0;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            out.digits[out.count++] = *p;
    out.exponent = std::atoi(p + 1);
}

inline bool ReadsBack(const char* digits, int count, int exponent, double value, bool isFloat) {
    char text[48];
    std::snprintf(text, sizeof(text), "%.*se%d", count, digits, exponent - count + 1);
    return isFloat ? static_cast<double>(std::strtof(text, nullptr)) == value
                   : std::strtod(text, nullptr) == value;
}

// Adds `delta` (±1) to the last digit; false when the digit count would change (the
// neighbour then has fewer digits, and a shorter precision was already tried).
inline bool Step(Decimal& d, int delta) {
    for (int i = d.count - 1; i >= 0; --i) {
        int digit = d.digits[i] - '0' + delta;
        if (digit >= 0 && digit <= 9) {
            d.digits[i] = static_cast<char>('0' + digit);
            return !(i == 0 && digit == 0);
        }
        d.digits[i] = delta > 0 ? '0' : '9';
    }
    return false;
}

// The shortest decimal that reads back as `value` (finite, positive); among equally short
// ones, the closest.
inline Decimal Shortest(double value, bool isFloat) {
    const int most = isFloat ? 9 : 17;
    Decimal d{};
    for (int precision = 1; precision <= most; ++precision) {
        Rounded(value, precision, d);
        if (ReadsBack(d.digits, d.count, d.exponent, value, isFloat))
            break;
        // Just above a power of two the gap below is half the gap above, so the nearest
        // decimal can miss while its neighbour on the far side reads back.
        Decimal up = d, down = d;
        if (Step(up, 1) && ReadsBack(up.digits, up.count, up.exponent, value, isFloat)) {
            d = up;
            break;
        }
        if (Step(down, -1) && ReadsBack(down.digits, down.count, down.exponent, value, isFloat)) {
            d = down;
            break;
        }
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

inline std::string Scientific(const Decimal& d) {
    std::string s(1, d.digits[0]);
    if (d.count > 1) {
        s += '.';
        s.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
    }
    char exponent[16];
    std::snprintf(exponent, sizeof(exponent), "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return s + exponent;
}

// `value` is the number the digits stand for: where they end before the point, the number is a
// whole one, and its exact digits are as short as the rounded ones and closer.
inline std::string Fixed(const Decimal& d, double value) {
    if (d.exponent < 0)
        return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') +
               std::string(d.digits, static_cast<std::size_t>(d.count));
    const int whole = d.exponent + 1;
    if (d.count <= whole) {
        char buffer[320];
        const int length = std::snprintf(buffer, sizeof(buffer), "%.0f", value);
        return std::string(buffer, static_cast<std::size_t>(length));
    }
    return std::string(d.digits, static_cast<std::size_t>(whole)) + "." +
           std::string(d.digits + whole, static_cast<std::size_t>(d.count - whole));
}

// A subnormal float in hex: "0." and the 23 bits of its fraction, filled to six digits; the
// C library only knows doubles, in which the float is a normal number.
inline std::string SubnormalFloatHex(double magnitude, int precision) {
    auto bits = static_cast<std::uint32_t>(std::ldexp(magnitude, 149)) << 1;
    int digits = 6;
    if (precision >= 0 && precision < digits) {
        const int drop = 4 * (digits - precision);
        const std::uint32_t unit = 1u << drop, rest = bits & (unit - 1);
        bits >>= drop;
        if (rest > unit / 2 || (rest == unit / 2 && (bits & 1)))
            ++bits;
        digits = precision;
    }
    // A carry out of the fraction reaches the leading digit.
    const std::string lead = (bits >> (4 * digits)) ? "1" : "0";
    char buffer[16] = "";
    if (digits > 0)
        std::snprintf(buffer, sizeof(buffer), "%0*x", digits, bits & ((1u << (4 * digits)) - 1));
    std::string fraction = buffer;
    if (precision < 0)
        fraction.erase(fraction.find_last_not_of('0') + 1);
    else
        fraction.resize(static_cast<std::size_t>(precision), '0');
    return lead + (fraction.empty() ? "" : "." + fraction) + "p-126";
}

inline bool IsSubnormalFloat(double magnitude, bool isFloat) {
    return isFloat && magnitude != 0 && magnitude < static_cast<double>(std::numeric_limits<float>::min());
}

inline std::to_chars_result Put(char* first, char* last, const char* text, std::size_t length) {
    if (static_cast<std::size_t>(last - first) < length)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

// Infinities, NaNs and zeros, which every style writes alike; false for other values.
inline bool Special(double value, bool& negative, const char*& text) {
    negative = std::signbit(value);
    if (std::isnan(value))
        text = "nan";
    else if (std::isinf(value))
        text = "inf";
    else if (value == 0)
        text = "0";
    else
        return false;
    return true;
}

enum class Style { Plain, Fixed, Scientific, General, Hex };

inline std::to_chars_result Shortest(char* first, char* last, double value, bool isFloat, Style style) {
    bool negative = false;
    const char* special = nullptr;
    std::string text;
    if (Special(value, negative, special)) {
        text = (style == Style::Scientific && special[0] == '0') ? "0e+00"
               : (style == Style::Hex && special[0] == '0')      ? "0p+0"
                                                                 : special;
    } else if (style == Style::Hex && IsSubnormalFloat(std::fabs(value), isFloat)) {
        text = SubnormalFloatHex(std::fabs(value), -1);
    } else if (style == Style::Hex) {
        // A float widens to a double with the same leading digit and bits, and %a writes them
        // exactly, without trailing zeros.
        char buffer[48];
        std::snprintf(buffer, sizeof(buffer), "%a", std::fabs(value));
        text = buffer + 2; // without "0x"
    } else {
        const double magnitude = std::fabs(value);
        const Decimal d = Shortest(magnitude, isFloat);
        switch (style) {
        case Style::Fixed:
            text = Fixed(d, magnitude);
            break;
        case Style::Scientific:
            text = Scientific(d);
            break;
        case Style::General:
            // As printf's %g at its default precision decides between the two.
            text = (d.exponent < -4 || d.exponent >= 6) ? Scientific(d) : Fixed(d, magnitude);
            break;
        default: {
            std::string fixed = Fixed(d, magnitude), scientific = Scientific(d);
            text = scientific.size() < fixed.size() ? scientific : fixed;
        }
        }
    }
    if (negative)
        text.insert(text.begin(), '-');
    return Put(first, last, text.data(), text.size());
}

inline std::to_chars_result WithPrecision(char* first, char* last, double value, bool isFloat, Style style,
                                          int precision) {
    bool negative = false;
    const char* special = nullptr;
    if (Special(value, negative, special) && special[0] != '0') {
        const std::string text = std::string(negative ? "-" : "") + special;
        return Put(first, last, text.data(), text.size());
    }
    if (precision < 0) // as if none was given: six digits, or every digit of the hex form
        precision = style == Style::Hex ? -1 : 6;
    if (style == Style::Hex && IsSubnormalFloat(std::fabs(value), isFloat)) {
        const std::string text = (negative ? "-" : "") + SubnormalFloatHex(std::fabs(value), precision);
        return Put(first, last, text.data(), text.size());
    }
    const char* format = style == Style::Fixed        ? "%.*f"
                         : style == Style::Scientific ? "%.*e"
                         : style == Style::Hex        ? (precision < 0 ? "%a" : "%.*a")
                                                      : "%.*g";
    const auto print = [&](char* out, std::size_t size) {
        return precision < 0 ? std::snprintf(out, size, format, value)
                             : std::snprintf(out, size, format, precision, value);
    };
    std::string text(static_cast<std::size_t>(print(nullptr, 0)) + 1, '\0');
    text.resize(static_cast<std::size_t>(print(text.data(), text.size())));
    if (style == Style::Hex)
        text.erase(negative ? 1 : 0, 2); // "0x"
    return Put(first, last, text.data(), text.size());
}

inline Style StyleOf(std::chars_format fmt) {
    switch (fmt) {
    case std::chars_format::fixed:
        return Style::Fixed;
    case std::chars_format::scientific:
        return Style::Scientific;
    case std::chars_format::hex:
        return Style::Hex;
    default:
        return Style::General;
    }
}

inline bool IsDigit(char c, bool hex) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

inline bool Matches(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word)
            return false;
    return true;
}

template <class F>
std::from_chars_result Read(const char* first, const char* last, F& value, std::chars_format fmt) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    std::string text = negative ? "-" : "";
    if (Matches(p, last, "inf") || Matches(p, last, "nan")) {
        const bool nan = (*p | 0x20) == 'n';
        const char* end = p + 3;
        if (!nan && Matches(p, last, "infinity"))
            end = p + 8;
        if (nan && end != last && *end == '(') {
            const char* q = end + 1;
            while (q != last &&
                   (IsDigit(*q, false) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'))
                ++q;
            if (q != last && *q == ')')
                end = q + 1;
        }
        F result = nan ? std::numeric_limits<F>::quiet_NaN() : std::numeric_limits<F>::infinity();
        value = negative ? -result : result;
        return {end, std::errc()};
    }
    const bool hex = fmt == std::chars_format::hex;
    if (hex)
        text += "0x";
    bool digits = false;
    while (p != last && IsDigit(*p, hex)) {
        text += *p++;
        digits = true;
    }
    if (p != last && *p == '.') {
        text += *p++;
        while (p != last && IsDigit(*p, hex)) {
            text += *p++;
            digits = true;
        }
    }
    if (!digits)
        return {first, std::errc::invalid_argument};
    const char mark = hex ? 'p' : 'e';
    bool exponent = false;
    if (fmt != std::chars_format::fixed && p != last && (*p | 0x20) == mark) {
        const char* q = p + 1;
        std::string part(1, mark);
        if (q != last && (*q == '+' || *q == '-'))
            part += *q++;
        if (q != last && IsDigit(*q, false)) {
            while (q != last && IsDigit(*q, false))
                part += *q++;
            text += part;
            p = q;
            exponent = true;
        }
    }
    if (fmt == std::chars_format::scientific && !exponent)
        return {first, std::errc::invalid_argument};
    errno = 0;
    const F result = Parse<F>(text.c_str());
    // Subnormal results are values like any other; only overflow and a flush to zero are not.
    if (errno == ERANGE && (std::isinf(result) || result == 0))
        return {p, std::errc::result_out_of_range};
    value = result;
    return {p, std::errc()};
}

} // namespace detail

inline std::to_chars_result ToChars(char* first, char* last, double value, bool isFloat) {
    return detail::Shortest(first, last, value, isFloat, detail::Style::Plain);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, bool isFloat,
                                    std::chars_format fmt) {
    return detail::Shortest(first, last, value, isFloat, detail::StyleOf(fmt));
}
inline std::to_chars_result ToChars(char* first, char* last, double value, bool isFloat,
                                    std::chars_format fmt, int precision) {
    return detail::WithPrecision(first, last, value, isFloat, detail::StyleOf(fmt), precision);
}
template <class F>
std::from_chars_result FromChars(const char* first, const char* last, F& value,
                                 std::chars_format fmt = std::chars_format::general) {
    return detail::Read(first, last, value, fmt);
}

} // namespace compat
