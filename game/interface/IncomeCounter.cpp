#include "game/interface/IncomeCounter.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/foundation/UITools.h"

void IncomeCounter::Redraw(std::uint64_t value) {
    engine::Text* label = _valueLabel.Get();
    if (!label)
        return;
    // Called every frame: the text is built in a kept buffer and only written when it changes,
    // so a steady income allocates nothing and keeps the label's layout.
    _text.clear();
    _text += '$';
    _text += Tovalin::UI::Tools::UITools::ShrinkWorker(value);
    _text += "/<size=25>sec</font>";
    if (label->text != _text)
        label->text = _text;
}

void IncomeCounter::DoBounce() {
    if (engine::Animator* animator = _myAnimator.Get())
        animator->SetTrigger("Bounce");
}
