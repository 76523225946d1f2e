// The timeline of every tween: creation, the per-frame step with its one clock advance, loops,
// completion and kills.
#include "engine/tween/detail/TweenRunner.h"

#include "engine/tween/detail/TweenKinds.h"

#include "engine/core/Time.h"
#include "engine/tween/detail/EaseCurves.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

using namespace TweenFlag;

// Frame times summed in single precision fall a hair short of round numbers (sixty frames of
// 1/60 s make 0.99999994 s); within this much a tween or delay counts as having arrived.
constexpr float kArrival = 1e-5f;

// The clock has reached the end of a loop: wraps the loops it passed; true when the last one
// has ended.
bool WrapLoops(TweenCore& c, int loops) {
    const float whole = std::floor((c.elapsed + kArrival) / c.duration);
    int wraps = whole > 1e6f ? 1000000 : static_cast<int>(whole);
    if (loops >= 0)
        wraps = std::min(wraps, loops - 1 - c.completedLoops);
    c.completedLoops += wraps;
    c.elapsed = std::max(0.0f, c.elapsed - static_cast<float>(wraps) * c.duration);
    if (loops >= 0 && c.elapsed + kArrival >= c.duration) {
        c.elapsed = c.duration;
        return true;
    }
    return false;
}

// True when dt moves the clock within the current loop (most steps of most tweens).
[[gnu::always_inline]] inline bool WithinLoop(const TweenCore& c, float dt) {
    return c.elapsed + dt + kArrival < c.duration;
}

// Moves the clock of a started tween by dt; true when its last loop has ended.
[[gnu::always_inline]] inline bool AdvanceClock(TweenCore& c, int loops, float dt) {
    if (WithinLoop(c, dt)) {
        c.elapsed += dt;
        return false;
    }
    if (c.duration <= 0.0f) {
        c.elapsed = 0.0f;
        return loops >= 0;
    }
    c.elapsed += dt;
    return WrapLoops(c, loops);
}

// A position within the loop (0..1), eased; the odd loops of a yoyo run backwards.
[[gnu::always_inline]] inline float Eased(const TweenCore& c, float p) {
    if (c.Has(Yoyo) && (c.completedLoops & 1))
        p = 1.0f - p;
    return c.ease == Ease::OutQuad  ? 1.0f - (1.0f - p) * (1.0f - p)
           : c.ease == Ease::Linear ? p
                                    : EvaluateCurve(c.ease, p);
}

// Where the clock stands, eased.
[[gnu::always_inline]] inline float EasedPosition(const TweenCore& c) {
    return Eased(c, c.duration > 0.0f ? std::min(1.0f, c.elapsed * c.invDuration) : 1.0f);
}

} // namespace

TweenRunner::TweenRunner() {
    slots_.grow(); // slot 0 is the empty handle
}

std::uint32_t TweenRunner::Create(TweenKind kind, float duration, const Object* owner) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = slots_.size();
        slots_.grow();
    }
    TweenCore& c = slots_.core(slot);
    TweenExtra& x = slots_.extra(slot);
    c.flags = InUse | Playing | AutoKill;
    if (Time::insideFrame() && updatedFrame_ != Time::frameCount)
        c.flags |= ZeroStep;
    c.kind = kind;
    c.SetDuration(duration);
    c.ownerSlot = owner->RefSlot();
    c.ownerGeneration = owner->RefGeneration();
    x.owner = Ref<Object>(const_cast<Object*>(owner));
    x.setting = duration;
    active_.push_back(slot);
    return slot;
}

void TweenRunner::SetTarget(std::uint32_t slot, const Object* target) {
    TweenExtra& x = slots_.extra(slot);
    x.target = Ref<Object>(const_cast<Object*>(target));
    // A target that is the owner dies when the owner does; the owner's test covers it.
    x.hasTarget = target != nullptr && x.target != x.owner;
    slots_.core(slot).Set(HasTarget, x.hasTarget || x.hasSubject);
}

void TweenRunner::SetSubject(std::uint32_t slot, const Object* subject, bool diesWithOwner) {
    TweenExtra& x = slots_.extra(slot);
    x.subjectObject = const_cast<Object*>(subject);
    x.subject = Ref<Object>(x.subjectObject);
    x.hasSubject = subject != nullptr && !diesWithOwner;
    slots_.core(slot).Set(HasTarget, x.hasTarget || x.hasSubject);
}

bool TweenRunner::Dead(std::uint32_t slot) const {
    return Dead(slots_.core(slot), slots_.extra(slot), RefSlots());
}

void TweenRunner::Kill(std::uint32_t slot) {
    TweenCore& c = slots_.core(slot);
    if ((c.flags & (InUse | Killed)) != InUse)
        return;
    c.flags |= Killed;
    slots_.extra(slot).generation += 1;
    ++killedPending_;
}

// After a step has been applied: the update action, unless a setter killed the tween.
// False when the tween is gone.
bool TweenRunner::AfterApply(std::uint32_t slot, std::uint32_t generation) {
    TweenExtra& x = slots_.extra(slot);
    if (x.generation != generation)
        return false;
    if (slots_.core(slot).Has(HasOnUpdate)) {
        x.onUpdate();
        if (x.generation != generation)
            return false;
    }
    return true;
}

void TweenRunner::Finish(std::uint32_t slot) {
    TweenCore& c = slots_.core(slot);
    TweenExtra& x = slots_.extra(slot);
    c.flags |= Completed;
    const std::uint32_t generation = x.generation;
    if (x.onComplete)
        x.onComplete();
    // The action may have killed or restarted the tween.
    if (x.generation != generation || !c.Has(Completed))
        return;
    if (c.Has(AutoKill))
        Kill(slot);
    else
        c.Set(Playing, false);
}

// The step proper, for a started tween past its delay whose owner, target and subject live:
// the clock, the value, the update action, the completion. Value tweens are written here
// directly; they are most of the tweens most of the time. Inlined into the frame's loop, which
// is what keeps ten thousand tweens within the frame budget.
[[gnu::always_inline]] inline void TweenRunner::Advance(TweenCore& c, TweenExtra& x, std::uint32_t slot,
                                                        float dt) {
    const bool finished = AdvanceClock(c, x.loops, dt);
    const std::uint32_t generation = x.generation;
    Write(c, x, EasedPosition(c), finished);
    // The setter or the update action may have killed the tween.
    if (x.generation != generation)
        return;
    if (c.Has(HasOnUpdate)) {
        x.onUpdate();
        if (x.generation != generation)
            return;
    }
    if (finished)
        Finish(slot);
}

void TweenRunner::Step(std::uint32_t slot, float dt) {
    if (Dead(slot)) {
        Kill(slot);
        return;
    }
    TweenCore& c = slots_.core(slot);
    if (c.Has(Delayed)) {
        c.delayLeft -= dt;
        if (c.delayLeft > kArrival)
            return;
        dt = std::max(0.0f, -c.delayLeft);
        c.SetDelayLeft(0.0f);
    }
    if (!c.Has(Started))
        Startup(slot);
    Advance(c, slots_.extra(slot), slot, dt);
}

// Every other step, out of the frame's loop so that the loop stays small.
[[gnu::noinline]] void TweenRunner::StepAny(TweenCore& c, std::uint32_t slot, float dt, bool test) {
    TweenExtra& x = slots_.extra(slot);
    if (test && Dead(c, x, RefSlots())) {
        Kill(slot);
        return;
    }
    if (c.Has(ZeroStep)) { // its clock starts in this frame
        c.Set(ZeroStep, false);
        dt = 0.0f;
    }
    if (!c.Has(Playing))
        return;
    // Started and past its delay: straight to the step.
    if ((c.flags & (Started | Delayed)) == Started)
        Advance(c, x, slot, dt);
    else
        Step(slot, dt);
}

// After the fast step's setter, which may have killed the tween or taken its action away. A
// killed tween is marked: slots are given back only after the pass, so the mark is as good as a
// changed generation.
[[gnu::noinline]] void TweenRunner::OnUpdate(std::uint32_t slot) {
    if ((slots_.core(slot).flags & (HasOnUpdate | Killed)) == HasOnUpdate)
        slots_.extra(slot).onUpdate();
}

void TweenRunner::Update() {
    const float scaled = Time::deltaTime;
    const float unscaled = Time::unscaledDeltaTime;
    updatedFrame_ = Time::frameCount;
    // Every tween's owner, target and subject were alive when freedObjects stood at `verified`
    // (tweens are only ever made for live objects). While nothing has been freed since, none
    // needs testing; once something has, each is tested before it is stepped, paused ones too.
    const std::uint64_t verified = verified_;
    verified_ = freedObjects;
    // Tweens created by callbacks during this pass wait for the next frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = active_[i];
        TweenCore& c = slots_.core(slot);
        const float dt = c.Has(Unscaled) ? unscaled : scaled;
        // The commonest step, without the general one's tests: a started tween moving within its
        // loop, whose objects are known to live. The same clock, value and update action as
        // Advance, inline.
        if ((c.flags & (Killed | Playing | Started | ZeroStep | Delayed)) == (Playing | Started) &&
            WithinLoop(c, dt) && freedObjects == verified) [[likely]] {
            c.elapsed += dt;
            const bool onUpdate = c.Has(HasOnUpdate);
            // EasedPosition, for a duration known to be above 0.
            Write(c, slots_.extra(slot), Eased(c, std::min(1.0f, c.elapsed * c.invDuration)), false);
            if (onUpdate)
                OnUpdate(slot);
            continue;
        }
        if (!c.Has(Killed))
            StepAny(c, slot, dt, freedObjects != verified);
    }
    // A tween stepped before something was freed during this pass was not tested against it.
    if (freedObjects != verified_)
        verified_ = verified;
    if (killedPending_ > 0)
        Compact();
}

void TweenRunner::Complete(std::uint32_t slot) {
    if (slots_.core(slot).Has(Completed))
        return;
    if (Dead(slot)) {
        Kill(slot);
        return;
    }
    TweenCore& c = slots_.core(slot);
    c.SetDelayLeft(0.0f);
    if (!c.Has(Started))
        Startup(slot);
    TweenExtra& x = slots_.extra(slot);
    if (x.loops < 0)
        x.loops = c.completedLoops + 1;
    c.completedLoops = std::max(0, x.loops - 1);
    c.elapsed = c.duration;
    const std::uint32_t generation = x.generation;
    Apply(slot, c.Has(Yoyo) && (c.completedLoops & 1) ? 0.0f : 1.0f);
    if (AfterApply(slot, generation))
        Finish(slot);
}

void TweenRunner::Restart(std::uint32_t slot) {
    if (slots_.core(slot).Has(Started) && !Dead(slot))
        Apply(slot, 0.0f);
    TweenCore& c = slots_.core(slot);
    c.elapsed = 0.0f;
    c.completedLoops = 0;
    c.SetDelayLeft(slots_.extra(slot).delay);
    c.Set(Completed, false);
    c.Set(Playing, true);
}

void TweenRunner::Release(std::uint32_t slot) {
    slots_.core(slot) = TweenCore{};
    TweenExtra& x = slots_.extra(slot);
    x.access.Reset();
    x.onUpdate.Reset();
    x.onComplete.Reset();
    x.owner = {};
    x.target = {};
    x.subject = {};
    x.subjectObject = nullptr;
    x.id.clear(); // keeps its storage for the next tween's id
    x.delay = 0;
    x.setting = 0;
    x.elasticity = 1.0f;
    x.vibrato = 10;
    x.loops = 1;
    x.hasSubject = x.hasTarget = false;
    x.axis = 0;
    x.rotateMode = RotateMode::Fast;
    free_.push_back(slot);
}

void TweenRunner::Compact() {
    std::size_t write = 0;
    for (std::size_t read = 0; read < active_.size(); ++read) {
        const std::uint32_t slot = active_[read];
        if (slots_.core(slot).Has(Killed))
            Release(slot);
        else
            active_[write++] = slot;
    }
    active_.resize(write);
    killedPending_ = 0;
}

template <class Match> int TweenRunner::KillWhere(Match match, bool complete) {
    int n = 0;
    const std::size_t count = active_.size(); // not the ones a completion action makes
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = active_[i];
        if (!slots_.core(slot).Has(Killed) && match(slots_.extra(slot))) {
            ++n;
            if (complete)
                Complete(slot);
            Kill(slot);
        }
    }
    return n;
}

namespace {
bool BelongsTo(const TweenExtra& x, const Ref<Object>& object) {
    return x.owner == object || x.target == object || x.subject == object;
}
} // namespace

int TweenRunner::KillObject(const Object* object, bool complete) {
    if (!object)
        return 0;
    const Ref<Object> ref(const_cast<Object*>(object));
    return KillWhere([&](const TweenExtra& x) { return BelongsTo(x, ref); }, complete);
}

int TweenRunner::KillId(std::string_view id, bool complete) {
    return KillWhere([&](const TweenExtra& x) { return x.id == id; }, complete);
}

void TweenRunner::KillAll() {
    for (std::uint32_t slot : active_)
        Kill(slot);
}

bool TweenRunner::IsTweening(const Object* object) const {
    if (!object)
        return false;
    const Ref<Object> ref(const_cast<Object*>(object));
    for (std::uint32_t slot : active_)
        if (!slots_.core(slot).Has(Killed) && BelongsTo(slots_.extra(slot), ref) && !Dead(slot))
            return true;
    return false;
}

int TweenRunner::ActiveCount() const {
    return static_cast<int>(active_.size() - killedPending_);
}

void TweenRunner::Clear() {
    KillAll();
    Compact();
    updatedFrame_ = -1;
    verified_ = freedObjects; // no tween is left to vouch for
}

} // namespace engine::detail
