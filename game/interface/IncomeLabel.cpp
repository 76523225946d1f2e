#include "game/interface/IncomeLabel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

float IncomeLabel::Evaluate(const std::vector<engine::Vector2>& curve, float t) {
    if (curve.empty())
        return 0.0f;
    if (t <= curve.front().x)
        return curve.front().y;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const engine::Vector2 a = curve[i - 1], b = curve[i];
        // With keys (0, 0) and (0.5, 1), progress 0.25 gives 0.5; on a screen 1000 wide that is
        // 12.5 to the right.
        if (t <= b.x)
            return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
    }
    return curve.back().y;
}

float IncomeLabel::Drift(float t) const {
    return static_cast<float>(engine::Screen::width) * 0.025f * Evaluate(_xPositionCurve, t);
}

float IncomeLabel::Progress() const {
    const engine::Animator* animator = _myAnimator.Get();
    return animator ? animator->GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
}

void IncomeLabel::Awake() {
    _myAnimator = GetComponent<engine::Animator>();
}

void IncomeLabel::OnEnable() {
    _startPosition = transform()->position();
    StartRoutine(MoveRoutine());
}

engine::Routine IncomeLabel::MoveRoutine() {
    while (true) {
        const float t = Progress();
        transform()->SetPosition({_startPosition.x + Drift(t), transform()->position().y, 0.0f});
        co_await engine::NextFrame();
        if (t > 1.0f)
            co_return;
    }
}
