#pragma once
// The frame loop. Engine::Tick(dt) runs one frame, always in this order:
//   1. platform events: input for this frame; pause/resume, focus and quit notifications
//   2. time: deltaTime = min(dt, maximumDeltaTime) x timeScale; unscaled time; frameCount
//   3. fixed steps while the accumulator holds fixedDeltaTime: FixedUpdate, physics step and
//      contacts, then routines waiting for the fixed step
//   4. Start of every live component that has not started (creation order)
//   5. Update of every live, started component (creation order)
//   6. routines resume, then due delayed calls
//   7. tweens
//   8. LateUpdate
//   9. render (on-screen backend only)
//  10. end of frame: pending destructions, then a requested scene load
// Modules that live outside the core (physics, tweens, the renderer) plug into their step with
// AddHook.
#include <cstdint>
#include <functional>

namespace engine {

enum class FramePhase { PlatformEvents, PhysicsStep, Tweens, Render, EndOfFrame };

class Engine {
public:
    static void Tick(float dt);
    static bool insideFrame();
    static std::int64_t fixedStepCount();

    // Hooks stay registered across Reset.
    static void AddHook(FramePhase phase, std::function<void()> hook);
    static void AddResetHook(std::function<void()> hook);

    // Destroys every object and clears time, routines, delayed calls, scenes and input; then
    // runs the reset hooks. Tests call it between cases.
    static void Reset();

    // Platform notifications. Posted ones are delivered in step 1 of the next frame; Flush
    // delivers them at once (automation between frames). Pausing and quitting save the
    // preference store after the components have been told.
    static void PostPause(bool paused);
    static void PostFocus(bool focused);
    static void FlushPlatformEvents();
    // Quit notifications, then the preference store is saved. The caller exits afterwards.
    static void Quit();
};

} // namespace engine
