#include "game/foundation/NumberPattern.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

enum class Kind { Zero, Hash, Point, Comma, Literal };
struct Item {
    Kind kind;
    std::string text; // literals only
};

std::vector<Item> Tokenize(std::string_view pattern) {
    std::vector<Item> items;
    auto literal = [&](std::string_view text) {
        if (!items.empty() && items.back().kind == Kind::Literal)
            items.back().text += text;
        else
            items.push_back({Kind::Literal, std::string(text)});
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        switch (c) {
        case '0':
            items.push_back({Kind::Zero, {}});
            break;
        case '#':
            items.push_back({Kind::Hash, {}});
            break;
        case '.':
            items.push_back({Kind::Point, {}});
            break;
        case ',':
            items.push_back({Kind::Comma, {}});
            break;
        case '\\':
            if (i + 1 < pattern.size())
                literal(pattern.substr(++i, 1));
            break;
        case '\'':
        case '"': {
            const std::size_t end = pattern.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            literal(pattern.substr(i + 1, stop - i - 1));
            i = stop;
            break;
        }
        default:
            literal(pattern.substr(i, 1));
        }
    }
    return items;
}

bool IsDigit(Kind k) {
    return k == Kind::Zero || k == Kind::Hash;
}

// `value` (not negative) in fixed notation with `precision` decimals, correctly rounded from
// its exact binary value, as std::to_chars writes it, split at the point. Money texts are
// formatted often and to_chars with a precision is slow, so a value whose scaled form is
// clearly not a tie is rounded in double arithmetic instead; the digits are the same.
struct Fixed {
    std::string_view integer;
    std::string_view decimals;
};
Fixed FixedDigits(char (&buffer)[400], double value, int precision) {
    static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (precision < static_cast<int>(std::size(kPow10))) {
        const double scaled = value * kPow10[precision];
        // The product is off the exact value by half an ulp at most; keep well clear of that.
        const double margin = std::max(scaled * 0x1p-50, 0x1p-1000);
        const double below = std::floor(scaled);
        const double fraction = scaled - below;
        if (scaled < 0x1p52 && std::fabs(fraction - 0.5) > margin) {
            const auto units = static_cast<std::uint64_t>(fraction > 0.5 ? below + 1 : below);
            char digits[24];
            const char* digitsEnd = std::to_chars(digits, digits + sizeof(digits), units).ptr;
            const auto count = static_cast<std::size_t>(digitsEnd - digits);
            // Zeros in front for the digits a small value lacks ("5" at two decimals is 0.05).
            const std::size_t length = std::max(count, static_cast<std::size_t>(precision) + 1);
            std::fill(buffer, buffer + (length - count), '0');
            std::copy(static_cast<const char*>(digits), digitsEnd, buffer + (length - count));
            const std::string_view all(buffer, length);
            return {all.substr(0, length - static_cast<std::size_t>(precision)),
                    all.substr(length - static_cast<std::size_t>(precision))};
        }
    }
    // Fixed notation of the largest double needs 309 integer digits.
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, precision);
    const std::string_view all(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t dot = all.find('.');
    if (dot == std::string_view::npos)
        return {all, {}};
    return {all.substr(0, dot), all.substr(dot + 1)};
}

// Collects the output in a small buffer so that the text grows once per number, not per digit.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    ~Writer() { Flush(); }
    void Put(char c) {
        if (used_ == sizeof(buffer_))
            Flush();
        buffer_[used_++] = c;
    }
    void Put(std::string_view text) {
        if (text.size() > sizeof(buffer_) - used_) {
            Flush();
            if (text.size() > sizeof(buffer_)) {
                out_.append(text);
                return;
            }
        }
        // Pieces are a few characters at most; a plain loop beats a call to memcpy.
        for (char c : text)
            buffer_[used_++] = c;
    }

private:
    void Flush() {
        out_.append(buffer_, used_);
        used_ = 0;
    }
    std::string& out_;
    char buffer_[96];
    std::size_t used_ = 0;
};

} // namespace

NumberPattern::NumberPattern(std::string_view pattern) {
    if (pattern.empty()) {
        general_ = true;
        return;
    }
    const std::vector<Item> items = Tokenize(pattern);
    std::size_t point = items.size();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == Kind::Point) {
            point = i;
            break;
        }

    // Integer section.
    std::size_t lastDigit = point;
    for (std::size_t i = 0; i < point; ++i)
        if (IsDigit(items[i].kind))
            lastDigit = i;
    bool seenDigit = false;
    bool seenZero = false;
    for (std::size_t i = 0; i < point; ++i) {
        const Item& item = items[i];
        if (IsDigit(item.kind)) {
            seenDigit = true;
            seenZero = seenZero || item.kind == Kind::Zero;
            integer_.emplace_back();
            if (seenZero)
                ++minInteger_;
        } else if (item.kind == Kind::Comma) {
            if (seenDigit && i < lastDigit)
                grouping_ = true;
            else if (seenDigit)
                ++scale_;
        } else if (item.kind == Kind::Literal) {
            if (!seenDigit)
                prefix_ += item.text;
            else if (i > lastDigit)
                beforePoint_ += item.text;
            else
                integer_.back() += item.text;
        }
    }

    // Fraction section: later points and commas mean nothing there.
    for (std::size_t i = point + 1; i < items.size(); ++i) {
        const Item& item = items[i];
        if (IsDigit(item.kind)) {
            fraction_.emplace_back();
            if (item.kind == Kind::Zero)
                minFraction_ = static_cast<int>(fraction_.size());
        } else if (item.kind == Kind::Literal) {
            if (fraction_.empty())
                fractionPrefix_ += item.text;
            else
                fraction_.back() += item.text;
        }
    }
    // Literals after a point without decimals belong after the number.
    if (fraction_.empty()) {
        beforePoint_ += fractionPrefix_;
        fractionPrefix_.clear();
    }
}

std::string NumberPattern::Format(double value, const NumberCulture& culture) const {
    std::string out;
    AppendTo(out, value, culture);
    return out;
}

std::string NumberPattern::Format(double value, std::string_view pattern, const NumberCulture& culture) {
    return NumberPattern(pattern).Format(value, culture);
}

void NumberPattern::AppendTo(std::string& out, double value, const NumberCulture& culture) const {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    if (general_) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        for (const char* p = buffer; p != result.ptr; ++p)
            if (*p == '.')
                out += culture.decimalSeparator;
            else
                out += *p;
        return;
    }
    AppendDigits(out, value, culture);
}

void NumberPattern::AppendDigits(std::string& out, double value, const NumberCulture& culture) const {
    for (int i = 0; i < scale_; ++i)
        value /= 1000.0;
    const bool negative = std::signbit(value);
    char buffer[400];
    // Plain variables, not a structured binding: the lambda below captures them.
    const Fixed fixed = FixedDigits(buffer, std::fabs(value), static_cast<int>(fraction_.size()));
    std::string_view digits = fixed.integer, decimals = fixed.decimals;

    while (static_cast<int>(decimals.size()) > minFraction_ && decimals.back() == '0')
        decimals.remove_suffix(1);
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    const bool zero = digits.empty() && decimals.find_first_not_of('0') == std::string_view::npos;

    Writer w(out);
    if (negative && !zero)
        w.Put('-');
    w.Put(prefix_);

    // Integer digits fill the placeholders from the right; the first placeholder takes any
    // digits left over, and missing digits show as 0 only down to the leftmost 0 placeholder.
    const int shown = std::max(static_cast<int>(digits.size()), minInteger_);
    const int padding = shown - static_cast<int>(digits.size());
    auto emit = [&](int i) {
        w.Put(i < padding ? '0' : digits[static_cast<std::size_t>(i - padding)]);
        const int right = shown - 1 - i;
        if (grouping_ && right > 0 && right % 3 == 0)
            w.Put(culture.groupSeparator);
    };
    const int slots = static_cast<int>(integer_.size());
    if (slots == 0) {
        for (int i = 0; i < shown; ++i)
            emit(i);
    }
    const int offset = shown - slots;
    for (int j = 0; j < slots; ++j) {
        const int last = j + offset;
        for (int i = j == 0 ? 0 : last; i <= last; ++i)
            if (i >= 0)
                emit(i);
        w.Put(integer_[static_cast<std::size_t>(j)]);
    }
    w.Put(beforePoint_);

    if (!decimals.empty())
        w.Put(culture.decimalSeparator);
    // Literals written among the decimals show even where no decimal does.
    w.Put(fractionPrefix_);
    for (std::size_t j = 0; j < fraction_.size(); ++j) {
        if (j < decimals.size())
            w.Put(decimals[j]);
        w.Put(fraction_[j]);
    }
}
