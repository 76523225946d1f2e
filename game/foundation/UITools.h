#pragma once
// The game's own interface tools: whether the pointer is on the interface, and the short
// money text shown everywhere.
#include "game/foundation/CoinAmount.h"
#include "game/foundation/NumberCulture.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace Tovalin::UI::Tools {

class UITools {
public:
    // Whether the pointer (the first touch on a touch screen) is over an interface element
    // that takes pointer hits, a transparent one included; presses there are not meant for
    // the scene.
    static bool IsPointerOverUI();

    // A coin amount shortened to a few significant digits and a unit letter (K, M, B, T, Qa,
    // Qi), with the current culture's separators: 1234 is 1.23K, 999999 is 1000K.
    static std::string ShrinkWorker(std::uint64_t Value);

    // Any number as a coin amount: negative and not-a-number values count as 0, fractions are
    // rounded half to even, and values past the largest amount count as the largest.
    template <class T>
    requires std::is_arithmetic_v<T>
    static std::string ToMoneyFormat(T Value) { return ShrinkWorker(ToCoinAmount(Value)); }
};

// A label's text kept with what it was made from, and made again only when the value or the
// number culture has changed since: labels refreshed at every payment, or every frame, mostly
// show what they showed before.
//
//   TextMemo<std::uint64_t> price;
//   label->text = price.Get(cost, [](std::uint64_t c) { return "$" + UITools::ShrinkWorker(c); });
template <class Value> class TextMemo {
public:
    template <class Make> const std::string& Get(const Value& value, Make&& make) {
        const NumberCulture& culture = NumberCulture::Current();
        if (!made_ || value_ != value || culture_ != culture) {
            text_ = make(value);
            value_ = value;
            culture_ = culture;
            made_ = true;
        }
        return text_;
    }

private:
    bool made_ = false;
    Value value_{};
    NumberCulture culture_;
    std::string text_;
};

} // namespace Tovalin::UI::Tools
