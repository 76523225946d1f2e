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

// Inline in the frame's loop for the kinds the game runs most; rotations, rarer and longer, are
// out of line.
[[gnu::always_inline]] inline void TweenRunner::Apply(TweenCore& c, TweenExtra& x, float e) {
    switch (c.kind) {
    case TweenKind::Value: {
        Vector4 v = e == 1.0f ? c.to : c.from + (c.to - c.from) * e;
        x.access(true, v);
        break;
    }
    case TweenKind::Move: {
        Transform* tr = kinds::AsTransform(x);
        const Vector3 p = kinds::Lerp(Vector3(c.from), Vector3(c.to), e);
        // A root's world position is its local one: no call for the commonest case.
        if (tr->parent())
            tr->SetPosition(p);
        else
            tr->SetLocalPosition(p);
        break;
    }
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
    case TweenKind::LocalRotate:
        ApplyRotation(c, x, e);
        break;
    case TweenKind::Call:
        break;
    }
}

// A step's value at eased position e. A value tween lands exactly on its end only when its last
// loop ends there; elsewhere it is the straight blend, also where the ease reaches 1 early.
[[gnu::always_inline]] inline void TweenRunner::Write(TweenCore& c, TweenExtra& x, float e, bool finished) {
    if (c.kind == TweenKind::Value) {
        Vector4 v = c.from + (c.to - c.from) * e;
        if (finished) [[unlikely]] {
            if (e == 1.0f)
                v = c.to;
        }
        x.access(true, v);
    } else {
        Apply(c, x, e);
    }
}

} // namespace engine::detail
