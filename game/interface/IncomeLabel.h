#pragma once
// The floating "+$" label: once spawned, it drifts sideways along a curve while its own
// animation lifts and fades it. The game window spawns it and gives it back.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Animator;
}

class IncomeLabel : public engine::Component {
public:
    // Sideways offset factor by the animation's progress (0 to 1), in 2.5 % of the screen
    // width: keys (progress, factor) in rising progress, joined by straight lines and held
    // flat beyond the first and last.
    std::vector<engine::Vector2> _xPositionCurve;

    static float Evaluate(const std::vector<engine::Vector2>& curve, float t);
    // How far sideways (pixels) the label stands from where it was shown, at this progress.
    float Drift(float t) const;
    // Its animation's progress now: 0 as it is shown, 1 at its end.
    float Progress() const;

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine MoveRoutine();

    engine::Ref<engine::Animator> _myAnimator;
    engine::Vector3 _startPosition{0, 0, 0};
};
