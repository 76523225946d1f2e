#pragma once
// The money display: the coins of the current level, counting smoothly towards each new
// balance, with the level's coin icon and a bounce when coins are earned.
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/UITools.h"

#include <vector>

namespace engine {
class Animator;
class Image;
class Text;
struct Sprite;
} // namespace engine

class MoneyHolder : public Singleton<MoneyHolder> {
public:
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Animator> _myAnimator;
    // One coin icon per level index; content makes sure every level has one.
    std::vector<const engine::Sprite*> _moneySprites;

    // Counts the display towards the current balance over 0.3 s, from what it shows now.
    void Redraw();
    // Plays the "Bounce" animation.
    void DoBounce();
    // Shows the current level's icon and balance at once.
    void UpdateMoneyType();
    // Writes the displayed amount into the label.
    void UpdateLabel();

    // Counts up to the balance the scene starts with.
    void Start() override;

    // The amount shown (the tweened value, not the balance).
    float TargetMoney() const { return _targetMoney; }

private:
    float _targetMoney = 0.0f;
    engine::Tween _redrawTween;
    Tovalin::UI::Tools::TextMemo<std::uint64_t> _text;
};
