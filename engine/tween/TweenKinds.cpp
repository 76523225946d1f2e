// Per kind of tween: where its start value comes from (see TweenKinds.h for where it goes).
#include "engine/tween/detail/TweenKinds.h"

#include <cmath>

namespace engine::detail {

using namespace TweenFlag;
using namespace kinds;

// Fixes both ends of the tween and, for speed-based ones, its duration. Step calls it once the
// delay is over, Complete at once. Restart leaves Started set, so a relative end is added to the
// start only once.
void TweenRunner::Startup(std::uint32_t slot) {
    TweenCore& c = slots_.core(slot);
    TweenExtra& x = slots_.extra(slot);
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
        // The one moving coordinate sits in x whatever the axis: with axis 1, a local y of 2 and a
        // relative end of 3, from.x is 2 and to.x 5.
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
            // A quaternion and its negative are the same orientation; the flip picks the nearer
            // one. A dot of -0.5 becomes 0.5, so the distance is 120 degrees, not 240.
            if (glm::dot(q, end) < 0.0f)
                end = -end;
            c.from = FromQuat(q);
            c.to = FromQuat(end);
            // The cap keeps rounding above 1 from making acos return NaN.
            distance = 2.0f * std::acos(std::min(1.0f, glm::dot(q, end))) * Mathf::Rad2Deg;
        } else {
            // Angles stay as angles here, so 0 to 720 measures 720 degrees; ApplyRotation builds
            // the quaternion at each write.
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
    // A distance of 6 at speed 3 takes 2 seconds. A speed of 0 or less gives duration 0, which
    // ends a finite tween on its first step.
    if (c.Has(SpeedBased) && c.kind != TweenKind::Punch && c.kind != TweenKind::Call)
        c.SetDuration(x.setting > 0.0f ? distance / x.setting : 0.0f);
}

void TweenRunner::ApplyRotation(TweenCore& c, TweenExtra& x, float e) {
    Quaternion q;
    // At 0 and 1 the stored ends are used as they are, so slerp rounding cannot leave the rotation
    // just off its end.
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
}

void TweenRunner::Apply(std::uint32_t slot, float e) {
    Apply(slots_.core(slot), slots_.extra(slot), e);
}

} // namespace engine::detail
