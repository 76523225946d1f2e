#include "game/interface/IncomeCounter.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/foundation/UITools.h"

void IncomeCounter::Redraw(std::uint64_t value) {
    engine::Text* label = _valueLabel.Get();
    if (!label)
        return;
    // Called every frame: a steady income makes no new text and keeps the label's layout.
    const std::string& text = _text.Get(value, [](std::uint64_t v) {
        return "$" + Tovalin::UI::Tools::UITools::ShrinkWorker(v) + "/<size=25>sec</font>";
    });
    if (label->text != text)
        label->text = text;
}

void IncomeCounter::DoBounce() {
    if (engine::Animator* animator = _myAnimator.Get())
        animator->SetTrigger("Bounce");
}
