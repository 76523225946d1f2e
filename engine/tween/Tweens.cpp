#include "engine/tween/Tweens.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

using detail::TweenCore;
using detail::TweenExtra;
using detail::TweenKind;
using detail::TweenRunner;

namespace {

// Creators that are given nothing to animate say so and hand back an inert tween.
bool Missing(const void* subject, const char* creator) {
    if (subject)
        return false;
    Debug::LogWarning(std::string("Tweens::") + creator + " was given nothing to animate");
    return true;
}

// The new tween's cold half, for the creator to fill in.
TweenExtra& New(TweenKind kind, float duration, const Object* subject, const Vector4& to, Tween& handle) {
    TweenRunner& runner = TweenRunner::Get();
    const std::uint32_t slot = runner.Create(kind, duration, subject);
    runner.core(slot).to = to;
    handle = runner.HandleOf(slot);
    return runner.extra(slot);
}

Tween MakeTransformTween(TweenKind kind, Transform* transform, const Vector3& end, float duration,
                         const char* creator) {
    if (Missing(transform, creator))
        return {};
    Tween handle;
    New(kind, duration, transform, Vector4(end, 0), handle);
    return handle;
}

Tween MakeAxisTween(Transform* transform, std::uint8_t axis, float end, float duration, const char* creator) {
    if (Missing(transform, creator))
        return {};
    Tween handle;
    New(TweenKind::LocalMoveAxis, duration, transform, Vector4(end, 0, 0, 0), handle).axis = axis;
    return handle;
}

} // namespace

namespace detail {
Tween NewValueTween(TweenAccess access, const Vector4& end, float duration) {
    Tween handle;
    New(TweenKind::Value, duration, nullptr, end, handle).access = std::move(access);
    return handle;
}
} // namespace detail

Tween Tweens::Move(Transform* transform, const Vector3& end, float duration) {
    return MakeTransformTween(TweenKind::Move, transform, end, duration, "Move");
}
Tween Tweens::LocalMove(Transform* transform, const Vector3& end, float duration) {
    return MakeTransformTween(TweenKind::LocalMove, transform, end, duration, "LocalMove");
}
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
    return MakeTransformTween(TweenKind::Scale, transform, end, duration, "Scale");
}
Tween Tweens::Scale(Transform* transform, float end, float duration) {
    return MakeTransformTween(TweenKind::Scale, transform, Vector3(end), duration, "Scale");
}

Tween Tweens::PunchScale(Transform* transform, const Vector3& punch, float duration, int vibrato,
                         float elasticity) {
    if (Missing(transform, "PunchScale"))
        return {};
    Tween handle;
    TweenExtra& t = New(TweenKind::Punch, duration, transform, Vector4(punch, 0), handle);
    t.vibrato = std::max(1, vibrato);
    t.elasticity = Mathf::Clamp01(elasticity);
    return handle;
}

Tween Tweens::Rotate(Transform* transform, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    if (Missing(transform, "Rotate"))
        return {};
    Tween handle;
    New(TweenKind::Rotate, duration, transform, Vector4(eulerDegrees, 0), handle).rotateMode = mode;
    return handle;
}

Tween Tweens::LocalRotate(Transform* transform, const Vector3& eulerDegrees, float duration,
                          RotateMode mode) {
    if (Missing(transform, "LocalRotate"))
        return {};
    Tween handle;
    New(TweenKind::LocalRotate, duration, transform, Vector4(eulerDegrees, 0), handle).rotateMode = mode;
    return handle;
}

Tween Tweens::MaterialColor(Material* material, const Color& end, float duration) {
    if (Missing(material, "MaterialColor"))
        return {};
    Tween handle;
    New(TweenKind::MaterialColor, duration, material, Vector4(end.r, end.g, end.b, end.a), handle);
    return handle;
}

Tween Tweens::DelayedCall(float delay, SmallFunction<void()> fn) {
    Tween handle;
    New(TweenKind::Call, delay, nullptr, Vector4(0), handle).onComplete = std::move(fn);
    return handle;
}

int Tweens::Kill(const Object* target, bool complete) {
    return TweenRunner::Get().KillTarget(target, complete);
}
int Tweens::KillById(std::string_view id, bool complete) {
    return TweenRunner::Get().KillId(id, complete);
}
void Tweens::KillAll() {
    TweenRunner::Get().KillAll();
}
bool Tweens::IsTweening(const Object* target) {
    return TweenRunner::Get().IsTweening(target);
}
int Tweens::ActiveCount() {
    return TweenRunner::Get().ActiveCount();
}

} // namespace engine
