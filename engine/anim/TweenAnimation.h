#pragma once
// TweenAnimation: tweens authored on a template, played on the component's own object.
//
// Each entry describes one tween; entries that share an id are restarted together by
// RestartById. Entries with autoPlay start in the component's Start; the others wait for a
// restart. The tweens are kept after they complete, so a restart replays them from the values
// they first started from, and they die with the component.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TweenAnimation : public Component {
public:
    enum class Type { Move, LocalMove, Scale, PunchScale, Rotate, LocalRotate, Color };

    struct Entry {
        std::string id;
        Type type = Type::LocalMove;
        // The end position, scale or Euler angles; the punch for PunchScale.
        Vector3 endValue{0, 0, 0};
        // For Color: the end colour of the first material of the object's MeshRenderer.
        engine::Color endColor = engine::Color::white();
        float duration = 1.0f;
        float delay = 0.0f;
        Ease ease = Eases::Default;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        int vibrato = 10;
        float elasticity = 1.0f;
        bool relative = false;
        bool speedBased = false;
        bool unscaledTime = false;
        bool autoPlay = true;
    };

    std::vector<Entry> entries;

    // Restarts (or starts for the first time) every entry with this id; returns how many.
    int RestartById(std::string_view id);
    // Restarts every entry.
    void Restart();
    // The live tween of entry `index`, inert when it has not been made yet.
    Tween TweenAt(std::size_t index) const { return index < tweens_.size() ? tweens_[index] : Tween(); }

    void Start() override;
    void OnDestroy() override;

private:
    Tween Make(const Entry& e);
    Tween& Live(std::size_t index);
    std::vector<Tween> tweens_;
};

} // namespace engine
