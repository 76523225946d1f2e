#pragma once
// Tween: a handle to one running tween. Handles are small values; copy them freely. A handle
// whose tween was killed or has completed (and was auto-killed) is inert: every call on it
// does nothing and the queries answer false/0, so "kill it if set" needs no test.
//
// Settings return the handle so they chain: Tweens::Scale(t, 1, 0.5f).SetEase(Ease::OutBack)
// .SetDelay(0.5f).OnComplete([this] { ... }). The start value is read when the tween starts
// (after its delay), so a tween created now begins from wherever its subject is then.
// SetSpeedBased and SetRelative act at that start: set them right after creating the tween.
#include "engine/core/SmallFunction.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <string_view>

namespace engine {

class Object;
namespace detail {
class TweenRunner;
}

enum class LoopType {
    Restart, // every loop runs from the start to the end
    Yoyo,    // every other loop runs back from the end to the start
};

enum class RotateMode {
    Fast,  // the shortest way between the two orientations, never more than 180 degrees
    Euler, // the Euler angles as given, component by component: 0 to 720 turns twice
};

class Tween {
public:
    Tween() = default;

    // Not killed and not completed-and-killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    // Reached its end (only observable on tweens that are not auto-killed).
    bool IsComplete() const;

    Tween& SetEase(Ease ease);
    // Unknown names are reported and leave the ease unchanged.
    Tween& SetEase(std::string_view easeName);
    // Seconds before the tween starts; only before the first loop.
    Tween& SetDelay(float seconds);
    // Total number of loops; -1 loops forever (and never completes).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The duration given at creation is read as a speed: units per second (degrees per second
    // for rotations), so the real duration follows from the distance to travel.
    Tween& SetSpeedBased(bool speedBased = true);
    // Advance on unscaled time (true) or on scaled game time (false, the default).
    Tween& SetUpdate(bool unscaledTime);
    // A second object the tween depends on, besides its owner: Tweens::Kill(target) kills it,
    // and it dies when the target is destroyed. Null removes the target; the owner stays.
    Tween& SetTarget(const Object* target);
    Tween& SetId(std::string_view id);
    // The end value is added to the start value (for rotations, to its Euler angles).
    Tween& SetRelative(bool relative = true);
    // With false the tween stays alive, paused at its end, after it completes, so that it can
    // be restarted. The default is true.
    Tween& SetAutoKill(bool autoKill);
    // Runs after every step that moved the tween, the final one included.
    Tween& OnUpdate(SmallFunction<void()> fn);
    // Runs once, when the last loop ends (after that step's OnUpdate).
    Tween& OnComplete(SmallFunction<void()> fn);

    // Stops the tween where it is; with complete, it first jumps to its end and completes.
    void Kill(bool complete = false);
    // Jumps to the end of the last loop and completes.
    void Complete();
    void Pause();
    void Play();
    // Back to its start value and its delay, playing.
    void Restart();

    // Seconds of one loop (known for speed-based tweens once they have started).
    float Duration() const;
    // Seconds into the current loop.
    float Elapsed() const;
    int CompletedLoops() const;

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class detail::TweenRunner;
    Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine
