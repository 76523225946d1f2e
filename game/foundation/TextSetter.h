#pragma once
// Writes numbers, money and durations into a text label, between an authored prefix and
// suffix. Each call replaces the label's whole text.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace OrvikSDK::Internal::Tools {

class TextSetter : public engine::Component {
public:
    // Authored.
    std::string _prefix;
    std::string _suffix;
    // The label written; when left empty, the one on this object.
    engine::Ref<engine::Text> _textHolder;

    void Set(int value);
    void Set(std::int64_t value);
    void Set(std::string_view value);
    // `value` with a numeric pattern ("0.#", "#,0"; see NumberPattern) in the current culture.
    void Set(float value, std::string_view format);
    void Set(double value, std::string_view format);
    void SetCurrency(std::int64_t value);
    // value x 100 as a whole number, halves to the even neighbour: 0.125 shows 12, 0.135 shows 14.
    void SetPercent(float value);
    // "2h 5m", "3m 7s" or "59s", without prefix or suffix; whole days are not shown.
    void Set(std::chrono::duration<double> time);

private:
    void Write(std::string text);
};

} // namespace OrvikSDK::Internal::Tools
