#pragma once
// The reward button beside an upgrade: offers the upgrade for a rewarded video. It pops in
// and out with a scale animation, wobbles while offered, and is clickable only once it has
// fully popped in.
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
}

class RwButton : public engine::Component {
public:
    // Raised on every click.
    engine::Action<> OnButtonClick;

    engine::Ref<engine::Button> _button;
    float _duration = 0.5f;
    float _hideDelay = 0.5f;
    float _showDelay = 0.5f;

    void Activate(bool value);
    void Show();
    void Hide();
    // The endless wobble of an offered button.
    void Bounce();

    // True from Show to Hide.
    bool IsShown() const { return _isShown; }

    void Start() override;

private:
    void HandleClick();

    engine::Tween _currentTween;
    bool _isShown = false;
};
