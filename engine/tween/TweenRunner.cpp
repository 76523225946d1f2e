#include "engine/tween/TweenRunner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

using namespace TweenFlag;

// Frame times summed in single precision fall a hair short of round numbers (sixty frames of
// 1/60 s make 0.99999994 s); within this much a tween or delay counts as having arrived.
constexpr float kArrival = 1e-5f;

float Lerp(float a, float b, float e) {
    return e == 1.0f ? b : a + (b - a) * e;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float e) {
    return e == 1.0f ? b : a + (b - a) * e;
}
Vector4 Lerp(const Vector4& a, const Vector4& b, float e) {
    return e == 1.0f ? b : a + (b - a) * e;
}

Quaternion ToQuat(const Vector4& v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}
Vector4 FromQuat(const Quaternion& q) {
    return Vector4(q.x, q.y, q.z, q.w);
}

// A dying sine: 0 at both ends, `vibrato` full swings in between.
float PunchCurve(float p, int vibrato, float elasticity) {
    if (p <= 0.0f || p >= 1.0f)
        return 0.0f;
    float s = std::sin(2.0f * Mathf::PI * static_cast<float>(std::max(vibrato, 1)) * p) * (1.0f - p);
    if (s < 0.0f)
        s *= elasticity;
    return s;
}

Transform* AsTransform(const Ref<Object>& r) {
    return static_cast<Transform*>(r.Get());
}
Material* AsMaterial(const Ref<Object>& r) {
    return static_cast<Material*>(r.Get());
}

} // namespace

TweenRunner::TweenRunner() {
    core_.grow(); // slot 0 is the empty handle
    extra_.grow();
}

std::uint32_t TweenRunner::Create(TweenKind kind, float duration, const Object* subject) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = core_.size();
        core_.grow();
        extra_.grow();
    }
    TweenCore& c = core_[slot];
    TweenExtra& x = extra_[slot];
    c.flags = InUse | Playing | AutoKill;
    c.kind = kind;
    c.SetDuration(duration);
    c.zeroStepFrame = Time::insideFrame() ? static_cast<std::uint32_t>(Time::frameCount) : 0xFFFFFFFFu;
    x.setting = duration;
    if (subject) {
        x.subject = Ref<Object>(const_cast<Object*>(subject));
        x.target = x.subject;
        x.hasSubject = x.hasTarget = true;
        c.flags |= HasTarget;
    }
    active_.push_back(slot);
    return slot;
}

bool TweenRunner::Dead(std::uint32_t slot) const {
    if (!core_[slot].Has(HasTarget))
        return false;
    const TweenExtra& x = extra_[slot];
    return (x.hasTarget && !x.target) || (x.hasSubject && !x.subject);
}

void TweenRunner::Kill(std::uint32_t slot) {
    TweenCore& c = core_[slot];
    if ((c.flags & (InUse | Killed)) != InUse)
        return;
    c.flags |= Killed;
    c.generation += 1;
    ++killedPending_;
}

void TweenRunner::Startup(std::uint32_t slot) {
    TweenCore& c = core_[slot];
    TweenExtra& x = extra_[slot];
    c.flags |= Started;
    const bool relative = c.Has(Relative);
    float distance = 0;
    switch (c.kind) {
    case TweenKind::Value:
        x.access(false, c.from);
        if (relative)
            c.to += c.from;
        distance = glm::length(c.to - c.from);
        break;
    case TweenKind::Move:
    case TweenKind::LocalMove:
    case TweenKind::Scale:
    case TweenKind::Punch: {
        Transform* tr = AsTransform(x.subject);
        const Vector3 v = c.kind == TweenKind::Move        ? tr->position()
                          : c.kind == TweenKind::LocalMove ? tr->localPosition()
                                                           : tr->localScale();
        c.from = Vector4(v, 0);
        if (relative && c.kind != TweenKind::Punch)
            c.to += c.from;
        distance = glm::length(Vector3(c.to - c.from));
        break;
    }
    case TweenKind::LocalMoveAxis:
        c.from.x = AsTransform(x.subject)->localPosition()[x.axis];
        if (relative)
            c.to.x += c.from.x;
        distance = std::fabs(c.to.x - c.from.x);
        break;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: {
        Transform* tr = AsTransform(x.subject);
        const Quaternion q = c.kind == TweenKind::Rotate ? tr->rotation() : tr->localRotation();
        if (x.rotateMode == RotateMode::Fast) {
            // `to` holds Euler angles until now; from here on both ends are quaternions.
            const Vector3 endEuler = relative ? QuaternionToEuler(q) + Vector3(c.to) : Vector3(c.to);
            Quaternion end = EulerToQuaternion(endEuler);
            if (glm::dot(q, end) < 0.0f)
                end = -end;
            c.from = FromQuat(q);
            c.to = FromQuat(end);
            distance = 2.0f * std::acos(std::min(1.0f, glm::dot(q, end))) * Mathf::Rad2Deg;
        } else {
            c.from = Vector4(QuaternionToEuler(q), 0);
            if (relative)
                c.to += c.from;
            distance = glm::length(Vector3(c.to - c.from));
        }
        break;
    }
    case TweenKind::MaterialColor: {
        const Color col = AsMaterial(x.subject)->color;
        c.from = Vector4(col.r, col.g, col.b, col.a);
        if (relative)
            c.to += c.from;
        distance = glm::length(c.to - c.from);
        break;
    }
    case TweenKind::Call:
        break;
    }
    if (c.Has(SpeedBased) && c.kind != TweenKind::Punch && c.kind != TweenKind::Call)
        c.SetDuration(x.setting > 0.0f ? distance / x.setting : 0.0f);
}

void TweenRunner::Apply(std::uint32_t slot, float e) {
    TweenCore& c = core_[slot];
    if (c.kind == TweenKind::Value) {
        Vector4 v = Lerp(c.from, c.to, e);
        extra_[slot].access(true, v);
        return;
    }
    TweenExtra& x = extra_[slot];
    switch (c.kind) {
    case TweenKind::Value:
        break;
    case TweenKind::Move:
        AsTransform(x.subject)->SetPosition(Lerp(Vector3(c.from), Vector3(c.to), e));
        break;
    case TweenKind::LocalMove:
        AsTransform(x.subject)->SetLocalPosition(Lerp(Vector3(c.from), Vector3(c.to), e));
        break;
    case TweenKind::LocalMoveAxis: {
        Transform* tr = AsTransform(x.subject);
        Vector3 p = tr->localPosition();
        p[x.axis] = Lerp(c.from.x, c.to.x, e);
        tr->SetLocalPosition(p);
        break;
    }
    case TweenKind::Scale:
        AsTransform(x.subject)->SetLocalScale(Lerp(Vector3(c.from), Vector3(c.to), e));
        break;
    case TweenKind::Punch:
        AsTransform(x.subject)->SetLocalScale(Vector3(c.from) +
                                              Vector3(c.to) * PunchCurve(e, x.vibrato, x.elasticity));
        break;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: {
        Quaternion q;
        if (x.rotateMode == RotateMode::Fast)
            q = e == 1.0f   ? ToQuat(c.to)
                : e == 0.0f ? ToQuat(c.from)
                            : glm::slerp(ToQuat(c.from), ToQuat(c.to), e);
        else
            q = EulerToQuaternion(Lerp(Vector3(c.from), Vector3(c.to), e));
        Transform* tr = AsTransform(x.subject);
        if (c.kind == TweenKind::Rotate)
            tr->SetRotation(q);
        else
            tr->SetLocalRotation(q);
        break;
    }
    case TweenKind::MaterialColor: {
        const Vector4 v = Lerp(c.from, c.to, e);
        AsMaterial(x.subject)->color = Color(v.x, v.y, v.z, v.w);
        break;
    }
    case TweenKind::Call:
        break;
    }
}

// After a step has been applied: the update callback, unless a setter killed the tween.
// False when the tween is gone.
bool TweenRunner::AfterApply(std::uint32_t slot, std::uint32_t generation) {
    if (core_[slot].generation != generation)
        return false;
    if (core_[slot].Has(HasOnUpdate)) {
        extra_[slot].onUpdate();
        if (core_[slot].generation != generation)
            return false;
    }
    return true;
}

void TweenRunner::Finish(std::uint32_t slot) {
    TweenCore& c = core_[slot];
    c.flags |= Completed;
    const std::uint32_t generation = c.generation;
    if (TweenExtra& x = extra_[slot]; x.onComplete)
        x.onComplete();
    // The callback may have killed or restarted the tween.
    if (c.generation != generation || !c.Has(Completed))
        return;
    if (c.Has(AutoKill))
        Kill(slot);
    else
        c.Set(Playing, false);
}

void TweenRunner::Step(std::uint32_t slot, float dt) {
    if (Dead(slot)) {
        Kill(slot);
        return;
    }
    TweenCore& c = core_[slot];
    if (c.delayLeft > 0.0f) {
        c.delayLeft -= dt;
        if (c.delayLeft > kArrival)
            return;
        dt = std::max(0.0f, -c.delayLeft);
        c.delayLeft = 0.0f;
    }
    if (!c.Has(Started))
        Startup(slot);

    const int loops = extra_[slot].loops;
    bool finished = false;
    if (c.duration <= 0.0f) {
        finished = loops >= 0;
        c.elapsed = 0.0f;
    } else {
        c.elapsed += dt;
        if (c.elapsed + kArrival >= c.duration) {
            const float whole = std::floor((c.elapsed + kArrival) / c.duration);
            int wraps = whole > 1e6f ? 1000000 : static_cast<int>(whole);
            if (loops >= 0)
                wraps = std::min(wraps, loops - 1 - c.completedLoops);
            c.completedLoops += wraps;
            c.elapsed = std::max(0.0f, c.elapsed - static_cast<float>(wraps) * c.duration);
            if (loops >= 0 && c.elapsed + kArrival >= c.duration) {
                c.elapsed = c.duration;
                finished = true;
            }
        }
    }
    float p = c.duration > 0.0f ? std::min(1.0f, c.elapsed * c.invDuration) : 1.0f;
    if (c.Has(Yoyo) && (c.completedLoops & 1))
        p = 1.0f - p;
    const std::uint32_t generation = c.generation;
    Apply(slot, Eases::Evaluate(c.ease, p));
    if (AfterApply(slot, generation) && finished)
        Finish(slot);
}

void TweenRunner::Complete(std::uint32_t slot) {
    if (core_[slot].Has(Completed))
        return;
    if (Dead(slot)) {
        Kill(slot);
        return;
    }
    TweenCore& c = core_[slot];
    c.delayLeft = 0.0f;
    if (!c.Has(Started))
        Startup(slot);
    TweenExtra& x = extra_[slot];
    if (x.loops < 0)
        x.loops = c.completedLoops + 1;
    c.completedLoops = std::max(0, x.loops - 1);
    c.elapsed = c.duration;
    const std::uint32_t generation = c.generation;
    Apply(slot, c.Has(Yoyo) && (c.completedLoops & 1) ? 0.0f : 1.0f);
    if (AfterApply(slot, generation))
        Finish(slot);
}

void TweenRunner::Restart(std::uint32_t slot) {
    if (core_[slot].Has(Started) && !Dead(slot))
        Apply(slot, 0.0f);
    TweenCore& c = core_[slot];
    c.elapsed = 0.0f;
    c.completedLoops = 0;
    c.delayLeft = extra_[slot].delay;
    c.Set(Completed, false);
    c.Set(Playing, true);
}

void TweenRunner::Update() {
    const float scaled = Time::deltaTime;
    const float unscaled = Time::unscaledDeltaTime;
    const auto frame = static_cast<std::uint32_t>(Time::frameCount);
    // Tweens created by callbacks during this pass wait for the next frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = active_[i];
        const TweenCore& c = core_[slot];
        if ((c.flags & (Killed | Playing)) != Playing)
            continue;
        const float dt = c.zeroStepFrame == frame ? 0.0f : (c.Has(Unscaled) ? unscaled : scaled);
        // Most tweens most of the time: a started value tween somewhere inside a loop, with no
        // target to test and no callback to run. Doing it here, without the general step's
        // calls, is what keeps ten thousand of them within the frame budget.
        if ((c.flags & (Started | HasTarget | HasOnUpdate)) == Started && c.kind == TweenKind::Value &&
            c.delayLeft <= 0.0f) {
            const float elapsed = c.elapsed + dt;
            if (elapsed + kArrival < c.duration) {
                TweenCore& hot = core_[slot];
                hot.elapsed = elapsed;
                float p = elapsed * hot.invDuration;
                if (hot.Has(Yoyo) && (hot.completedLoops & 1))
                    p = 1.0f - p;
                const float e = hot.ease == Ease::OutQuad  ? 1.0f - (1.0f - p) * (1.0f - p)
                                : hot.ease == Ease::Linear ? p
                                                           : Eases::Evaluate(hot.ease, p);
                Vector4 v = hot.from + (hot.to - hot.from) * e;
                extra_[slot].access(true, v);
                continue;
            }
        }
        Step(slot, dt);
    }
    if (killedPending_ > 0)
        Compact();
}

void TweenRunner::Release(std::uint32_t slot) {
    TweenCore& c = core_[slot];
    const std::uint32_t generation = c.generation;
    c = TweenCore{};
    c.generation = generation;
    TweenExtra& x = extra_[slot];
    x.access.Reset();
    x.onUpdate.Reset();
    x.onComplete.Reset();
    x.target = {};
    x.subject = {};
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
        if (core_[slot].Has(Killed))
            Release(slot);
        else
            active_[write++] = slot;
    }
    active_.resize(write);
    killedPending_ = 0;
}

int TweenRunner::KillTarget(const Object* target, bool complete) {
    if (!target)
        return 0;
    const Ref<Object> ref(const_cast<Object*>(target));
    int n = 0;
    const std::size_t count = active_.size(); // not the ones a completion callback makes
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = active_[i];
        if (!core_[slot].Has(Killed) && extra_[slot].hasTarget && extra_[slot].target == ref) {
            ++n;
            if (complete)
                Complete(slot);
            Kill(slot);
        }
    }
    return n;
}

int TweenRunner::KillId(std::string_view id, bool complete) {
    int n = 0;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = active_[i];
        if (!core_[slot].Has(Killed) && extra_[slot].id == id) {
            ++n;
            if (complete)
                Complete(slot);
            Kill(slot);
        }
    }
    return n;
}

void TweenRunner::KillAll() {
    for (std::uint32_t slot : active_)
        Kill(slot);
}

bool TweenRunner::IsTweening(const Object* target) const {
    if (!target)
        return false;
    const Ref<Object> ref(const_cast<Object*>(target));
    for (std::uint32_t slot : active_)
        if (!core_[slot].Has(Killed) && extra_[slot].hasTarget && extra_[slot].target == ref && !Dead(slot))
            return true;
    return false;
}

int TweenRunner::ActiveCount() const {
    return static_cast<int>(active_.size() - killedPending_);
}

void TweenRunner::Clear() {
    KillAll();
    Compact();
}

} // namespace engine::detail
