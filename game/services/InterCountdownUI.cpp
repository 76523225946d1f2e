/*
 * Runs the countdown as a routine that adds up game time frame by frame and writes the remaining
 * seconds to the label and the elapsed share to the fill. Start remembers the authored scale
 * before shrinking the display to zero, which gives SetActive a size to grow back to.
 */
#include "game/services/InterCountdownUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ORVIK::Common::Interface {

namespace {
std::string WholeSeconds(double seconds) {
    // Rounding up shows 2.1 seconds as "3", and a last frame that overshoots by a fraction of a
    // second still shows "0".
    return std::to_string(static_cast<long long>(std::ceil(seconds)));
}
} // namespace

void InterCountdownUI::Start() {
    _baseScale = transform()->localScale();
    transform()->SetLocalScale(engine::Vector3(0.0f));
}

void InterCountdownUI::SetActive(bool value) {
    gameObject()->SetActive(value);
    if (_countdownCoroutine)
        StopRoutine(_countdownCoroutine);
    // The scale tween is registered under this target, so a pop still in progress is stopped
    // before the next one starts; otherwise both would drive the same scale.
    engine::Tweens::Kill(this);
    engine::Tweens::Scale(transform(), value ? _baseScale : engine::Vector3(0.0f), 0.15f)
        .SetTarget(this)
        .SetEase(value ? engine::Ease::OutBack : engine::Ease::InBack);
}

void InterCountdownUI::SetCountdown(float time) {
    if (_fillImage)
        _fillImage->SetFillAmount(0.0f);
    if (_timerText)
        _timerText->text = WholeSeconds(time);
    _countdownCoroutine = StartRoutine(CountdownProcess(time));
}

engine::Routine InterCountdownUI::CountdownProcess(float time) {
    double elapsed = 0.0;
    // A time of zero or less never enters the loop, so the division by time below is never by
    // zero.
    while (elapsed < time) {
        const double remembered = engine::Time::Now();
        co_await engine::NextFrame();
        elapsed += engine::Time::Now() - remembered;
        if (_timerText)
            _timerText->text = WholeSeconds(time - elapsed);
        if (_fillImage)
            _fillImage->SetFillAmount(static_cast<float>(std::clamp(elapsed / time, 0.0, 1.0)));
    }
}

bool InterCountdownUI::IsVisible() const {
    // An active object can still be shrunk to zero, as Start leaves it, so the active flag alone
    // does not prove it is visible.
    const engine::Vector3 scale = transform()->localScale();
    return gameObject()->activeInHierarchy() && scale.x > 0.0f && scale.y > 0.0f;
}

std::string InterCountdownUI::Text() const {
    return _timerText ? _timerText->text : std::string();
}

} // namespace ORVIK::Common::Interface
