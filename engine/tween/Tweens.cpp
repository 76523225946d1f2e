/*
 * Turns each creator call into a slot in the TweenRunner singleton and passes the global controls
 * on to it. A creator checks for null, then New reserves the slot, stores the end value and fills
 * the handle; transform creators also register the transform as the tween's subject. New hands
 * back the slot's cold half so that a creator can add its own settings, such as an axis or a
 * rotate mode. Nothing is animated here: the runner reads start values and writes results as it
 * steps.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/detail/TweenRunner.h"

#include <algorithm>

namespace engine {

using detail::TweenExtra;
using detail::TweenKind;
using detail::TweenRunner;

namespace {

// Creators that are given no owner or nothing to animate say so and hand back an inert tween.
bool Missing(const void* subject, const char* creator, const char* what) {
    if (subject)
        return false;
    // The creator's bare name is appended to the class name, so a null transform given to Move
    // logs "Tweens::Move was given nothing to animate".
    Debug::LogWarning(std::string("Tweens::") + creator + " was given " + what);
    return true;
}

// The new tween's cold half, for the creator to fill in.
TweenExtra& New(TweenKind kind, float duration, const Object* owner, const Vector4& to, Tween& handle) {
    TweenRunner& runner = TweenRunner::Get();
    const std::uint32_t slot = runner.Create(kind, duration, owner);
    // What this vector means depends on the kind: Euler degrees for rotations, an offset from the
    // start for a punch, and a lone x for a single axis.
    runner.core(slot).to = to;
    // The handle pairs the slot with its current generation, which is what lets Find refuse it
    // once the tween has been killed.
    handle = runner.HandleOf(slot);
    return runner.extra(slot);
}

// A transform tween belongs to the transform's object and changes the transform.
TweenExtra* NewOnTransform(TweenKind kind, Transform* transform, const Vector4& to, float duration,
                           const char* creator, Tween& handle) {
    // This has to come before gameObject() is called on the pointer. On null the handle stays
    // default-constructed, and the creators return it as it is.
    if (Missing(transform, creator, "nothing to animate"))
        return nullptr;
    TweenExtra& x = New(kind, duration, transform->gameObject(), to, handle);
    // New returns the cold half rather than the slot number, so Find recovers it from the fresh
    // handle. True means the transform dies with its owner, the game object, and needs no liveness
    // test of its own.
    TweenRunner::Get().SetSubject(TweenRunner::Get().Find(handle), transform, true);
    return &x;
}

} // namespace

namespace detail {
Tween NewValueTween(const Object* owner, const Object* subject, TweenAccess access, const Vector4& end,
                    float duration, const char* creator) {
    if (Missing(owner, creator, "no owner"))
        return {};
    Tween handle;
    New(TweenKind::Value, duration, owner, end, handle).access = std::move(access);
    // False because this subject can die before the owner, so its own death must kill the tween
    // too.
    if (subject)
        TweenRunner::Get().SetSubject(TweenRunner::Get().Find(handle), subject, false);
    return handle;
}
} // namespace detail

Tween Tweens::Move(Transform* transform, const Vector3& end, float duration) {
    Tween handle;
    // The returned pointer is ignored because a plain move has no extra settings; the fourth
    // component is only padding.
    NewOnTransform(TweenKind::Move, transform, Vector4(end, 0), duration, "Move", handle);
    return handle;
}
Tween Tweens::LocalMove(Transform* transform, const Vector3& end, float duration) {
    Tween handle;
    NewOnTransform(TweenKind::LocalMove, transform, Vector4(end, 0), duration, "LocalMove", handle);
    return handle;
}

namespace {
Tween MakeAxisTween(Transform* transform, std::uint8_t axis, float end, float duration, const char* creator) {
    Tween handle;
    // The end always sits in x, whichever axis is moved, because Apply blends the x components and
    // writes the result to p[axis]. LocalMoveY to 5 stores (5, 0, 0, 0) with axis 1.
    if (TweenExtra* x = NewOnTransform(TweenKind::LocalMoveAxis, transform, Vector4(end, 0, 0, 0), duration,
                                       creator, handle))
        x->axis = axis;
    return handle;
}
} // namespace

Tween Tweens::LocalMoveX(Transform* transform, float end, float duration) {
    return MakeAxisTween(transform, 0, end, duration, "LocalMoveX");
}
Tween Tweens::LocalMoveY(Transform* transform, float end, float duration) {
    return MakeAxisTween(transform, 1, end, duration, "LocalMoveY");
}
Tween Tweens::LocalMoveZ(Transform* transform, float end, float duration) {
    return MakeAxisTween(transform, 2, end, duration, "LocalMoveZ");
}
Tween Tweens::Scale(Transform* transform, const Vector3& end, float duration) {
    Tween handle;
    NewOnTransform(TweenKind::Scale, transform, Vector4(end, 0), duration, "Scale", handle);
    return handle;
}
Tween Tweens::Scale(Transform* transform, float end, float duration) {
    // One number serves all three axes: 2 becomes (2, 2, 2).
    return Scale(transform, Vector3(end), duration);
}

Tween Tweens::PunchScale(Transform* transform, const Vector3& punch, float duration, int vibrato,
                         float elasticity) {
    Tween handle;
    if (TweenExtra* x =
            NewOnTransform(TweenKind::Punch, transform, Vector4(punch, 0), duration, "PunchScale", handle)) {
        // Zero or a negative count becomes one swing, since a sine with no swings would leave the
        // scale still.
        x->vibrato = std::max(1, vibrato);
        // Elasticity multiplies the negative half of each swing, so the range 0 to 1 keeps the
        // backswing from flipping sign or outgrowing the forward one.
        x->elasticity = Mathf::Clamp01(elasticity);
    }
    return handle;
}

Tween Tweens::Rotate(Transform* transform, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    Tween handle;
    // The angles are stored as plain degrees, with the mode beside them in the cold half.
    if (TweenExtra* x = NewOnTransform(TweenKind::Rotate, transform, Vector4(eulerDegrees, 0), duration,
                                       "Rotate", handle))
        x->rotateMode = mode;
    return handle;
}

Tween Tweens::LocalRotate(Transform* transform, const Vector3& eulerDegrees, float duration,
                          RotateMode mode) {
    Tween handle;
    if (TweenExtra* x = NewOnTransform(TweenKind::LocalRotate, transform, Vector4(eulerDegrees, 0), duration,
                                       "LocalRotate", handle))
        x->rotateMode = mode;
    return handle;
}

Tween Tweens::DelayedCall(const Object* owner, float delay, SmallFunction<void()> fn) {
    if (Missing(owner, "DelayedCall", "no owner"))
        return {};
    Tween handle;
    // The delay is passed as the tween's duration and the function as its completion callback.
    // Apply does nothing for this kind, so the tween serves purely as a timer.
    New(TweenKind::Call, delay, owner, Vector4(0), handle).onComplete = std::move(fn);
    return handle;
}

int Tweens::Kill(const Object* object, bool complete) {
    // The runner does the matching and the counting; `complete` is handed through unchanged.
    return TweenRunner::Get().KillObject(object, complete);
}
int Tweens::KillById(std::string_view id, bool complete) {
    return TweenRunner::Get().KillId(id, complete);
}
void Tweens::KillAll() {
    TweenRunner::Get().KillAll();
}
bool Tweens::IsTweening(const Object* object) {
    return TweenRunner::Get().IsTweening(object);
}
int Tweens::ActiveCount() {
    return TweenRunner::Get().ActiveCount();
}

} // namespace engine
