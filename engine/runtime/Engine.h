#pragma once
// The frame loop. Engine::Tick(dt) runs one frame; Engine.cpp names every step in order:
//   1. platform events: input for this frame; pause/resume, focus and quit notifications; the
//      interface's pointer events
//   2. time: deltaTime = min(dt, maximumDeltaTime) x timeScale; unscaled time; frameCount
//   3. fixed steps while the accumulator holds fixedDeltaTime: FixedUpdate, physics step and
//      contacts, then routines waiting for the fixed step
//   4. Start of every live component that has not started (creation order)
//   5. Update of every live, started component (creation order)
//   6. routines resume, then due delayed calls, then the simulated ad network delivers its events
//   7. tweens
//   8. LateUpdate
//   9. render (while a renderer is installed: the on-screen backend)
//  10. end of frame: pending destructions, then a requested scene load, then what saves written
//      in the background had to say
// The runtime sits above every module and calls each one directly; no module registers itself.
#include <cstdint>
#include <functional>

namespace engine {

// Step 9. The on-screen backend installs one while its window is open.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void DrawFrame() = 0;
};

class Engine {
public:
    static void Tick(float dt);
    static bool insideFrame();
    static std::int64_t fixedStepCount();

    // Null removes it. The renderer must outlive its installation.
    static void SetRenderer(FrameRenderer* renderer);
    static FrameRenderer* renderer();

    // Destroys every object and resets time (the wall clock goes back to the system's), routines,
    // delayed calls, scenes, input, physics, tweens, the interface, pools, audio, haptics, the ad
    // network and the analytics client, in that order; then the game's reset. Tests call it
    // between cases.
    static void Reset();
    // What Reset resets above the engine (the game's static stores), last: one function, set by
    // the program that runs the game at its start (nothing registers itself on first use). An
    // empty function leaves it out.
    static void SetGameReset(std::function<void()> reset);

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
