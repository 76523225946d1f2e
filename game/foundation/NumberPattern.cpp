#include "game/foundation/NumberPattern.h"

#include <charconv>
#include <cmath>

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
    // Fixed notation of the largest double has 309 integer digits.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value),
                                      std::chars_format::fixed, static_cast<int>(fraction_.size()));
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t dot = text.find('.');
    std::string_view digits = text.substr(0, dot);
    std::string_view decimals = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);

    while (static_cast<int>(decimals.size()) > minFraction_ && decimals.back() == '0')
        decimals.remove_suffix(1);
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    const bool zero = digits.empty() && decimals.find_first_not_of('0') == std::string_view::npos;

    if (negative && !zero)
        out += '-';
    out += prefix_;

    // Integer digits fill the placeholders from the right; the first placeholder takes any
    // digits left over, and missing digits show as 0 only down to the leftmost 0 placeholder.
    const int shown = std::max(static_cast<int>(digits.size()), minInteger_);
    const int padding = shown - static_cast<int>(digits.size());
    auto digitAt = [&](int i) { return i < padding ? '0' : digits[static_cast<std::size_t>(i - padding)]; };
    auto emit = [&](int i) {
        out += digitAt(i);
        const int right = shown - 1 - i;
        if (grouping_ && right > 0 && right % 3 == 0)
            out += culture.groupSeparator;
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
        out += integer_[static_cast<std::size_t>(j)];
    }
    out += beforePoint_;

    if (!decimals.empty()) {
        out += culture.decimalSeparator;
        out += fractionPrefix_;
        for (std::size_t j = 0; j < fraction_.size(); ++j) {
            if (j < decimals.size())
                out += decimals[j];
            out += fraction_[j];
        }
    } else if (!fraction_.empty()) {
        // Literals written among the decimals still show when no decimal does.
        out += fractionPrefix_;
        for (const std::string& literal : fraction_)
            out += literal;
    }
}
