// Per kind of tween: where its start value comes from and where its value goes. The only
// place of the library that knows what a Transform is.
#include "engine/core/Transform.h"
#include "engine/tween/detail/TweenRunner.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

using namespace TweenFlag;

float Lerp(float a, float b, float e) {
    return e == 1.0f ? b : a + (b - a) * e;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float e) {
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

Transform* AsTransform(const TweenExtra& x) {
    return static_cast<Transform*>(x.subjectObject);
}

} // namespace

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
        Transform* tr = AsTransform(x);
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
        c.from.x = AsTransform(x)->localPosition()[x.axis];
        if (relative)
            c.to.x += c.from.x;
        distance = std::fabs(c.to.x - c.from.x);
        break;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: {
        Transform* tr = AsTransform(x);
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
    case TweenKind::Call:
        break;
    }
    if (c.Has(SpeedBased) && c.kind != TweenKind::Punch && c.kind != TweenKind::Call)
        c.SetDuration(x.setting > 0.0f ? distance / x.setting : 0.0f);
}

void TweenRunner::Apply(std::uint32_t slot, float e) {
    TweenCore& c = core_[slot];
    TweenExtra& x = extra_[slot];
    switch (c.kind) {
    case TweenKind::Value: {
        Vector4 v = e == 1.0f ? c.to : c.from + (c.to - c.from) * e;
        x.access(true, v);
        break;
    }
    case TweenKind::Move:
        AsTransform(x)->SetPosition(Lerp(Vector3(c.from), Vector3(c.to), e));
        break;
    case TweenKind::LocalMove:
        AsTransform(x)->SetLocalPosition(Lerp(Vector3(c.from), Vector3(c.to), e));
        break;
    case TweenKind::LocalMoveAxis: {
        Transform* tr = AsTransform(x);
        Vector3 p = tr->localPosition();
        p[x.axis] = Lerp(c.from.x, c.to.x, e);
        tr->SetLocalPosition(p);
        break;
    }
    case TweenKind::Scale:
        AsTransform(x)->SetLocalScale(Lerp(Vector3(c.from), Vector3(c.to), e));
        break;
    case TweenKind::Punch:
        AsTransform(x)->SetLocalScale(Vector3(c.from) +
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
        Transform* tr = AsTransform(x);
        if (c.kind == TweenKind::Rotate)
            tr->SetRotation(q);
        else
            tr->SetLocalRotation(q);
        break;
    }
    case TweenKind::Call:
        break;
    }
}

} // namespace engine::detail
