#pragma once
// The income counter: the current income per second, with a bounce on every acceleration.
#include "engine/core/Ref.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/UITools.h"

#include <cstdint>

namespace engine {
class Animator;
class Text;
} // namespace engine

class IncomeCounter : public Singleton<IncomeCounter> {
public:
    engine::Ref<engine::Text> _valueLabel;
    engine::Ref<engine::Animator> _myAnimator;

    // Shows `value` coins per second.
    void Redraw(std::uint64_t value);
    // Plays the "Bounce" animation.
    void DoBounce();

private:
    Tovalin::UI::Tools::TextMemo<std::uint64_t> _text;
};
