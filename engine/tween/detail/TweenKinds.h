#pragma once
// Internal: per kind of tween, where its value goes (Apply, inline for the frame's loop); where
// its start value comes from is in TweenKinds.cpp. With it, the only place of the library that
// knows what a Transform is.
#include "engine/core/Transform.h"
#include "engine/tween/detail/Trig.h"
#include "engine/tween/detail/TweenRunner.h"

#include <algorithm>

namespace engine::detail {

namespace kinds {
inline float Lerp(float a, float b, float e) {
    return e == 1.0f ? b : a + (b - a) * e;
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float e) {
    return e == 1.0f ? b : a + (b - a) * e;
}

inline Quaternion ToQuat(const Vector4& v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}
inline Vector4 FromQuat(const Quaternion& q) {
    return Vector4(q.x, q.y, q.z, q.w);
}

// A dying sine: 0 at both ends, `vibrato` full swings in between.
inline float PunchCurve(float p, int vibrato, float elasticity) {
    if (p <= 0.0f || p >= 1.0f)
        return 0.0f;
    float s = SinTurns(static_cast<float>(std::max(vibrato, 1)) * p) * (1.0f - p);
    if (s < 0.0f)
        s *= elasticity;
    return s;
}

inline Transform* AsTransform(const TweenExtra& x) {
    return static_cast<Transform*>(x.subjectObject);
}
} // namespace kinds

inline void TweenRunner::Apply(TweenCore& c, TweenExtra& x, float e) {
    switch (c.kind) {
    case TweenKind::Value: {
        Vector4 v = e == 1.0f ? c.to : c.from + (c.to - c.from) * e;
        x.access(true, v);
        break;
    }
    case TweenKind::Move:
        kinds::AsTransform(x)->SetPosition(kinds::Lerp(Vector3(c.from), Vector3(c.to), e));
        break;
    case TweenKind::LocalMove:
        kinds::AsTransform(x)->SetLocalPosition(kinds::Lerp(Vector3(c.from), Vector3(c.to), e));
        break;
    case TweenKind::LocalMoveAxis: {
        Transform* tr = kinds::AsTransform(x);
        Vector3 p = tr->localPosition();
        p[x.axis] = kinds::Lerp(c.from.x, c.to.x, e);
        tr->SetLocalPosition(p);
        break;
    }
    case TweenKind::Scale:
        kinds::AsTransform(x)->SetLocalScale(kinds::Lerp(Vector3(c.from), Vector3(c.to), e));
        break;
    case TweenKind::Punch:
        kinds::AsTransform(x)->SetLocalScale(Vector3(c.from) +
                                             Vector3(c.to) * kinds::PunchCurve(e, x.vibrato, x.elasticity));
        break;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: {
        Quaternion q;
        if (x.rotateMode == RotateMode::Fast)
            q = e == 1.0f   ? kinds::ToQuat(c.to)
                : e == 0.0f ? kinds::ToQuat(c.from)
                            : glm::slerp(kinds::ToQuat(c.from), kinds::ToQuat(c.to), e);
        else
            q = EulerToQuaternion(kinds::Lerp(Vector3(c.from), Vector3(c.to), e));
        Transform* tr = kinds::AsTransform(x);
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
