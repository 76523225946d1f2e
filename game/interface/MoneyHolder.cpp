#include "game/interface/MoneyHolder.h"

#include "engine/anim/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/CoinAmount.h"
#include "game/foundation/Saves.h"
#include "game/foundation/UITools.h"

#include <cstdint>

using Tovalin::Saves::Saves;

void MoneyHolder::Start() {
    Redraw();
}

void MoneyHolder::Redraw() {
    // The old tween is stopped first, or two would write _targetMoney at once. The new one starts
    // from the amount reached so far.
    _redrawTween.Kill();
    _redrawTween = {};
    const float end = static_cast<float>(Saves::CoinsOnLevel());
    _redrawTween =
        engine::Tweens::To(
            this, [this] { return _targetMoney; }, [this](float v) { _targetMoney = v; }, end, 0.3f)
            .SetTarget(this)
            .OnUpdate([this] { UpdateLabel(); })
            .OnComplete([this] { UpdateLabel(); });
}

void MoneyHolder::DoBounce() {
    if (engine::Animator* animator = _myAnimator.Get())
        animator->SetTrigger("Bounce");
}

void MoneyHolder::UpdateMoneyType() {
    // A tween left running would overwrite the balance set below with the previous count.
    _redrawTween.Kill();
    _redrawTween = {};
    const int level = Saves::Level();
    // A level without an icon in the list keeps the image already shown.
    if (engine::Image* image = _image.Get();
        image && level >= 0 && static_cast<std::size_t>(level) < _moneySprites.size())
        image->sprite = _moneySprites[static_cast<std::size_t>(level)];
    _targetMoney = static_cast<float>(static_cast<double>(Saves::CoinsOnLevel()));
    UpdateLabel();
}

void MoneyHolder::UpdateLabel() {
    if (engine::Text* label = _label.Get()) {
        const std::string& text =
            _text.Get(ToCoinAmount(_targetMoney), &Tovalin::UI::Tools::UITools::ShrinkWorker);
        if (label->text != text)
            label->text = text;
    }
}
