/*
 * Builds tweens from authored entries and keeps each one in tweens_ at its entry's index. Start
 * and both restart methods reach a slot through Live and call Make only if that slot is inert;
 * otherwise the existing tween is reused. OnDestroy kills whatever the slots hold.
 */
#include "engine/anim/TweenAnimation.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace engine {

Tween TweenAnimation::Make(const Entry& e) {
    Tween t;
    Transform* tr = transform();
    switch (e.type) {
    case Type::Move:
        t = Tweens::Move(tr, e.endValue, e.duration);
        break;
    case Type::LocalMove:
        t = Tweens::LocalMove(tr, e.endValue, e.duration);
        break;
    case Type::Scale:
        t = Tweens::Scale(tr, e.endValue, e.duration);
        break;
    case Type::PunchScale:
        t = Tweens::PunchScale(tr, e.endValue, e.duration, e.vibrato, e.elasticity);
        break;
    case Type::Rotate:
        t = Tweens::Rotate(tr, e.endValue, e.duration);
        break;
    case Type::LocalRotate:
        t = Tweens::LocalRotate(tr, e.endValue, e.duration);
        break;
    case Type::Color: {
        auto* renderer = GetComponent<MeshRenderer>();
        Material* material = renderer ? renderer->material() : nullptr;
        if (!material) {
            Debug::LogWarning("TweenAnimation '" + e.id + "' on '" + gameObject()->name +
                              "' tweens a colour but the object has no MeshRenderer with a material");
            // The inert result leaves the slot empty, so a later restart tries again and works
            // once a material is present.
            return {};
        }
        t = MaterialTweens::Color(this, material, e.endColor, e.duration);
        break;
    }
    }
    // Auto-kill is off so that a finished tween stays available for Restart.
    t.SetEase(e.ease)
        .SetDelay(e.delay)
        .SetLoops(e.loops, e.loopType)
        .SetRelative(e.relative)
        .SetSpeedBased(e.speedBased)
        .SetUpdate(e.unscaledTime)
        .SetId(e.id)
        .SetAutoKill(false);
    // The component is the target, so the tweens die with it (not only with the transform).
    t.SetTarget(this);
    return t;
}

// Grows the slots to match entries, so the index must be below entries.size(). Growing can move
// the slots, which makes references from earlier calls invalid.
Tween& TweenAnimation::Live(std::size_t index) {
    if (tweens_.size() < entries.size())
        tweens_.resize(entries.size());
    return tweens_[index];
}

void TweenAnimation::Start() {
    // The check for a live tween keeps one that a restart made before Start ran, instead of
    // creating a second for the same entry.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].autoPlay && !Live(i))
            Live(i) = Make(entries[i]);
}

int TweenAnimation::RestartById(std::string_view id) {
    int n = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id != id)
            continue;
        Tween& t = Live(i);
        if (t)
            t.Restart();
        else
            t = Make(entries[i]);
        // Counts matching entries, including one for which Make returned an inert tween.
        ++n;
    }
    return n;
}

void TweenAnimation::Restart() {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Tween& t = Live(i);
        if (t)
            t.Restart();
        else
            t = Make(entries[i]);
    }
}

void TweenAnimation::OnDestroy() {
    for (Tween& t : tweens_)
        t.Kill();
}

} // namespace engine
