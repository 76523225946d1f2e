#pragma once
// The game's clock. Everything reads time from here, never from the wall clock, so headless
// runs with a virtual clock behave exactly like runs on screen.
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds of this frame (fixed step length inside FixedUpdate).
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;
    static inline float unscaledTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0.0f;
    static inline float timeScale = 1.0f;
    // Frame deltas longer than this are cut, so a hitch does not become a leap.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline std::int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;

    // Double-precision clocks behind time/unscaledTime, used by waits and timers so that long
    // sessions do not drift.
    static double Now() { return timeD_; }
    static double UnscaledNow() { return unscaledTimeD_; }

    // True between the start and the end of Engine::Tick.
    static bool insideFrame() { return insideFrame_; }

    // --- the frame loop's accounting (Engine::Tick and Engine::Reset call these) ---
    static void EnterFrame() { insideFrame_ = true; }
    // Step 2: this frame's scaled and unscaled time, and the frame count.
    static void Advance(float dt);
    // Step 3: true while the accumulator holds another fixed step; it then sets the clocks for
    // that step (deltaTime is the fixed step inside it). Call EndFixedStep after each one.
    static bool TakeFixedStep();
    static void EndFixedStep();
    static void LeaveFrame() { insideFrame_ = false; }
    static void Reset();

private:
    static inline bool insideFrame_ = false;
    static inline float frameDelta_ = 0.0f; // this frame's scaled delta, restored after fixed steps
    static inline double timeD_ = 0.0;
    static inline double unscaledTimeD_ = 0.0;
    static inline double fixedTimeD_ = 0.0;
    static inline double fixedAccumulator_ = 0.0;
};

} // namespace engine
