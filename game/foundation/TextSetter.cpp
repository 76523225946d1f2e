/*
 * Each setter builds its finished string first and hands it to Write, which alone touches the
 * label. The prefix and suffix are joined on before that call, except for durations. Patterned
 * numbers and percents go through NumberPattern, a patterned float first being widened by way of
 * its shortest decimal.
 */
#include "game/foundation/TextSetter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/foundation/HelperMethods.h"
#include "game/foundation/NumberPattern.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace OrvikSDK::Internal::Tools {

namespace {

// The shortest decimal that reads back as the float, so that 0.1f formats as 0.1 and not as
// the double nearest to it, 0.100000001490116.
double AsShownFloat(float value) {
    if (!std::isfinite(value))
        return value;
    char buffer[32];
    // to_chars writes no terminator, and strtod needs one; the shortest form of a float leaves
    // room for it in 32 bytes.
    const auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

float RoundHalfToEven(float value) {
    const float below = std::floor(value);
    const float fraction = value - below;
    if (fraction > 0.5f)
        return below + 1;
    if (fraction < 0.5f)
        return below;
    // An exact half goes to the even side: 12.5 has 12 below and stays there, 13.5 has 13 below
    // and becomes 14.
    return std::fmod(below, 2.0f) == 0 ? below : below + 1;
}

std::string PercentText(float value) {
    return NumberPattern::Format(RoundHalfToEven(value * 100.0f), "0");
}

std::string DurationText(std::chrono::duration<double> time) {
    // Whole seconds toward zero, as the components of a duration are.
    const double count = time.count();
    // Converting a double that long long cannot hold is undefined, so huge counts become 0, and so
    // does NaN, which fails the comparison.
    const long long total = std::fabs(count) < 9e18 ? static_cast<long long>(count) : 0;
    // 93784 seconds are 26 hours, 3 minutes and 4 seconds; the remainder by 24 drops the day,
    // giving "2h 3m".
    const long long hours = total / 3600 % 24;
    const long long minutes = total / 60 % 60;
    const long long seconds = total % 60;
    if (hours >= 1)
        return std::to_string(hours) + "h " + std::to_string(minutes) + "m";
    if (minutes >= 1)
        return std::to_string(minutes) + "m " + std::to_string(seconds) + "s";
    return std::to_string(seconds) + "s";
}

} // namespace

void TextSetter::Write(std::string text) {
    // The label found is kept for later writes; while there is none, the text is dropped and the
    // next write looks again.
    if (!_textHolder)
        _textHolder = GetComponent<engine::Text>();
    if (engine::Text* label = _textHolder.Get())
        label->text = std::move(text);
}

void TextSetter::Set(int value) {
    Write(_prefix + std::to_string(value) + _suffix);
}

void TextSetter::Set(std::int64_t value) {
    Write(_prefix + std::to_string(value) + _suffix);
}

void TextSetter::Set(std::string_view value) {
    Write(_prefix + std::string(value) + _suffix);
}

void TextSetter::Set(float value, std::string_view format) {
    Write(_prefix + NumberPattern::Format(AsShownFloat(value), format) + _suffix);
}

void TextSetter::Set(double value, std::string_view format) {
    Write(_prefix + NumberPattern::Format(value, format) + _suffix);
}

void TextSetter::SetCurrency(std::int64_t value) {
    Write(_prefix + HelperMethods::CurrencyFormat(value) + _suffix);
}

void TextSetter::SetPercent(float value) {
    Write(_prefix + PercentText(value) + _suffix);
}

void TextSetter::Set(std::chrono::duration<double> time) {
    Write(DurationText(time));
}

} // namespace OrvikSDK::Internal::Tools
