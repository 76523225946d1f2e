/*
 * Turns calls on a handle into reads and edits of the runner's state for its slot. Each handle
 * method first asks Find for the slot; 0 means no live tween, and the call then does nothing or
 * answers false or 0. Plain settings go straight into the slot's core or extra record for later
 * steps to read, while killing, completing, restarting and retargeting go through the runner.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Debug.h"
#include "engine/tween/detail/TweenRunner.h"

#include <string>

namespace engine {

using detail::TweenCore;
using detail::TweenExtra;
using detail::TweenRunner;
using namespace detail::TweenFlag;

namespace {
TweenRunner& R() {
    return TweenRunner::Get();
}
} // namespace

bool Tween::IsActive() const {
    return R().Find(*this) != 0;
}

bool Tween::IsPlaying() const {
    const std::uint32_t s = R().Find(*this);
    // Both flags count: Finish sets Completed before it runs the completion action and clears
    // Playing only after, so inside that action this is already false.
    return s && (R().core(s).flags & (Playing | Completed)) == Playing;
}

bool Tween::IsComplete() const {
    const std::uint32_t s = R().Find(*this);
    return s && R().core(s).Has(Completed);
}

Tween& Tween::SetEase(Ease ease) {
    if (const std::uint32_t s = R().Find(*this))
        R().core(s).ease = ease;
    return *this;
}

Tween& Tween::SetEase(std::string_view easeName) {
    if (const std::uint32_t s = R().Find(*this)) {
        if (auto ease = Eases::FromName(easeName))
            R().core(s).ease = *ease;
        else
            Debug::LogWarning("Unknown ease '" + std::string(easeName) + "'; the tween keeps " +
                              std::string(Eases::Name(R().core(s).ease)));
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (const std::uint32_t s = R().Find(*this)) {
        // Kept for Restart as well: once the tween has started, a new delay counts only from the
        // next Restart. Before that, it begins the countdown afresh.
        R().extra(s).delay = std::max(0.0f, seconds);
        if (!R().core(s).Has(Started))
            R().core(s).SetDelayLeft(R().extra(s).delay);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (const std::uint32_t s = R().Find(*this)) {
        // Any negative count becomes -1, and 0 becomes 1.
        R().extra(s).loops = loops < 0 ? -1 : std::max(1, loops);
        R().core(s).Set(Yoyo, type == LoopType::Yoyo);
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    // Ignored after the start, because Startup has by then used the flag to derive the duration,
    // and Restart does not run it again.
    if (const std::uint32_t s = R().Find(*this); s && !R().core(s).Has(Started)) {
        TweenCore& c = R().core(s);
        c.Set(SpeedBased, speedBased);
        if (!speedBased)
            c.SetDuration(R().extra(s).setting);
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (const std::uint32_t s = R().Find(*this))
        R().core(s).Set(Unscaled, unscaledTime);
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (const std::uint32_t s = R().Find(*this))
        R().SetTarget(s, target);
    return *this;
}

Tween& Tween::SetId(std::string_view id) {
    if (const std::uint32_t s = R().Find(*this))
        R().extra(s).id.assign(id);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (const std::uint32_t s = R().Find(*this); s && !R().core(s).Has(Started))
        R().core(s).Set(Relative, relative);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (const std::uint32_t s = R().Find(*this))
        R().core(s).Set(AutoKill, autoKill);
    return *this;
}

Tween& Tween::OnUpdate(SmallFunction<void()> fn) {
    if (const std::uint32_t s = R().Find(*this)) {
        // Set before the move, which may leave fn empty. The per-frame step tests this flag rather
        // than the action itself.
        R().core(s).Set(HasOnUpdate, static_cast<bool>(fn));
        R().extra(s).onUpdate = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnComplete(SmallFunction<void()> fn) {
    if (const std::uint32_t s = R().Find(*this))
        R().extra(s).onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (const std::uint32_t s = R().Find(*this)) {
        if (complete)
            R().Complete(s);
        // Needed even after Complete, which leaves a tween without auto-kill alive, as does a
        // completion action that restarts it; for one already killed it does nothing.
        R().Kill(s);
    }
}

void Tween::Complete() {
    if (const std::uint32_t s = R().Find(*this))
        R().Complete(s);
}

void Tween::Pause() {
    if (const std::uint32_t s = R().Find(*this))
        R().core(s).Set(Playing, false);
}

void Tween::Play() {
    // A completed tween stays stopped until Restart clears Completed; playing on from its end
    // would complete it a second time.
    if (const std::uint32_t s = R().Find(*this); s && !R().core(s).Has(Completed))
        R().core(s).Set(Playing, true);
}

void Tween::Restart() {
    if (const std::uint32_t s = R().Find(*this))
        R().Restart(s);
}

float Tween::Duration() const {
    const std::uint32_t s = R().Find(*this);
    return s ? R().core(s).duration : 0.0f;
}

float Tween::Elapsed() const {
    const std::uint32_t s = R().Find(*this);
    return s ? R().core(s).elapsed : 0.0f;
}

int Tween::CompletedLoops() const {
    const std::uint32_t s = R().Find(*this);
    return s ? R().core(s).completedLoops : 0;
}

} // namespace engine
