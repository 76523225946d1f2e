#pragma once
// Tweens: the creators and the global controls of the tweening library.
//
// Every tween belongs to an object, its owner, and is never stepped once the owner is gone:
//   - getter/setter tweens and delayed calls take the owner as their first argument (the
//     component that starts them, or a game object), since their functions usually reach
//     into it;
//   - transform tweens are owned by the transform's game object;
//   - the material colour tween (engine/render/MaterialTweens.h) takes its owner explicitly and
//     dies with its material too.
// SetTarget adds a second object whose death kills the tween. Tweens::Kill(object) kills the
// tweens owned by, targeting or changing that object. A creator given no owner or nothing to
// animate says so and hands back an inert tween.
//
// Every creator returns a playing Tween; see Tween.h for the settings. Tweens advance once per
// frame in the engine's tween phase, after routines and delayed calls and before LateUpdate.
// A tween created during a frame takes its first step in that frame's tween phase without
// advancing (its clock starts now), so a zero-length tween lands in the same frame.
// Steady state allocates nothing: tweens live in reused slots, and callbacks and getters are
// stored inline as long as their captures are small (a pointer or two).
#include "engine/core/Math.h"
#include "engine/core/SmallFunction.h"
#include "engine/tween/Tween.h"

#include <string_view>
#include <utility>

namespace engine {

class Object;
class Transform;

namespace detail {
// Reads (set false) or writes (set true) the tweened value, packed into a Vector4. A getter and
// a setter capturing up to four pointers between them are stored inline.
using TweenAccess = SmallFunction<void(bool set, Vector4& value), 32>;
// A tween of a value reached through `access`, owned by `owner`; a `subject` (may be null) is
// an object the access changes, found by Tweens::Kill(subject) and whose death kills the tween.
Tween NewValueTween(const Object* owner, const Object* subject, TweenAccess access, const Vector4& end,
                    float duration, const char* creator);
} // namespace detail

class Tweens {
public:
    // Drives any value through a getter (read once, at the start) and a setter, for `owner`.
    template <class Getter, class Setter>
    static Tween To(const Object* owner, Getter getter, Setter setter, float end, float duration) {
        return detail::NewValueTween(
            owner, nullptr,
            [g = std::move(getter), s = std::move(setter)](bool set, Vector4& v) mutable {
                if (set)
                    s(v.x);
                else
                    v.x = static_cast<float>(g());
            },
            Vector4(end, 0, 0, 0), duration, "To");
    }
    template <class Getter, class Setter>
    static Tween To(const Object* owner, Getter getter, Setter setter, const Vector3& end, float duration) {
        return detail::NewValueTween(
            owner, nullptr,
            [g = std::move(getter), s = std::move(setter)](bool set, Vector4& v) mutable {
                if (set)
                    s(Vector3(v));
                else
                    v = Vector4(Vector3(g()), 0);
            },
            Vector4(end, 0), duration, "To");
    }
    template <class Getter, class Setter>
    static Tween To(const Object* owner, Getter getter, Setter setter, const Color& end, float duration) {
        return detail::NewValueTween(
            owner, nullptr,
            [g = std::move(getter), s = std::move(setter)](bool set, Vector4& v) mutable {
                if (set) {
                    s(Color(v.x, v.y, v.z, v.w));
                } else {
                    const Color c = g();
                    v = Vector4(c.r, c.g, c.b, c.a);
                }
            },
            Vector4(end.r, end.g, end.b, end.a), duration, "To");
    }

    // World position.
    static Tween Move(Transform* transform, const Vector3& end, float duration);
    static Tween LocalMove(Transform* transform, const Vector3& end, float duration);
    // One coordinate of the local position; the other two stay free for others to set.
    static Tween LocalMoveX(Transform* transform, float end, float duration);
    static Tween LocalMoveY(Transform* transform, float end, float duration);
    static Tween LocalMoveZ(Transform* transform, float end, float duration);
    // Local scale.
    static Tween Scale(Transform* transform, const Vector3& end, float duration);
    static Tween Scale(Transform* transform, float end, float duration);
    // Shakes the local scale towards start + punch and back, `vibrato` times over the
    // duration with a linearly dying amplitude; elasticity 0 never goes below the start, 1
    // swings as far the other way. Ends exactly at the start scale.
    static Tween PunchScale(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    // World rotation to Euler angles in degrees.
    static Tween Rotate(Transform* transform, const Vector3& eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* transform, const Vector3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    // Calls fn once `delay` seconds from now (scaled time unless SetUpdate(true)), unless
    // `owner` is gone by then.
    static Tween DelayedCall(const Object* owner, float delay, SmallFunction<void()> fn);

    // Kills every tween owned by, targeting or changing `object`; returns how many.
    static int Kill(const Object* object, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    static void KillAll();
    static bool IsTweening(const Object* object);
    static int ActiveCount();
};

} // namespace engine
