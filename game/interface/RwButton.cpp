/*
 * Pops a button in and out by scale. Show and Hide switch _isShown at once and animate afterwards,
 * and all animations share _currentTween, so each stops the one before it.
 */
#include "game/interface/RwButton.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

void RwButton::Start() {
    // Starts at zero size and not clickable, matching _isShown being false.
    transform()->SetLocalScale({0, 0, 0});
    if (engine::Button* button = _button.Get()) {
        button->interactable = false;
        button->onClick.Add(this, &RwButton::HandleClick);
    }
    _isShown = false;
}

void RwButton::HandleClick() {
    if (OnButtonClick.HasListeners())
        OnButtonClick.Invoke();
}

void RwButton::Activate(bool value) {
    if (value)
        Show();
    else
        Hide();
}

void RwButton::Show() {
    // A repeated call must not restart the pop-in or interrupt the wobble.
    if (_isShown)
        return;
    _currentTween.Kill();
    _isShown = true;
    _currentTween = engine::Tweens::Scale(transform(), engine::Vector3(1, 1, 1), _duration)
                        .SetEase(engine::Ease::OutBack)
                        .SetDelay(_showDelay)
                        .OnComplete([this] {
                            // With the default delay and duration, clicks are accepted one second
                            // after Show.
                            Bounce();
                            if (engine::Button* button = _button.Get())
                                button->interactable = true;
                        });
}

void RwButton::Hide() {
    if (!_isShown)
        return;
    _currentTween.Kill();
    _isShown = false;
    // Clicks are refused at once, not after the hide delay, during which the button is still
    // visible.
    if (engine::Button* button = _button.Get())
        button->interactable = false;
    _currentTween = engine::Tweens::Scale(transform(), engine::Vector3(0, 0, 0), _duration)
                        .SetEase(engine::Ease::InBack)
                        .SetDelay(_hideDelay);
}

void RwButton::Bounce() {
    _currentTween.Kill();
    _currentTween = engine::Tweens::PunchScale(transform(), engine::Vector3(0.1f, 0.1f, 0.1f), 1.0f, 3, 1.0f)
                        .SetEase(engine::Ease::InOutSine)
                        .SetLoops(-1);
}
