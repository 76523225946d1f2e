/*
 * Runs the frame loop and holds its state: the hooks of each phase, queued platform events and the
 * count of fixed steps. Tick turns the time it is given into scaled and unscaled clocks, spends
 * the scaled part in fixed steps, then drives the World, routines, delayed calls and hooks in
 * turn. Pause and focus changes wait in the queue until a flush, which Tick and Quit both perform.
 */
#include "engine/core/Engine.h"

#include "engine/core/Application.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

namespace {
struct State {
    // One list for each FramePhase, indexed by the enum's value, so adding a phase means enlarging
    // the array.
    std::array<std::vector<std::function<void()>>, 5> hooks;
    std::vector<std::function<void()>> resetHooks;
    struct Event {
        enum Kind { Pause, Focus } kind;
        bool value;
    };
    std::vector<Event> events;
    bool inside = false;
    std::int64_t fixedSteps = 0;
};
State& S() {
    static State state;
    return state;
}
void RunHooks(FramePhase phase) {
    for (auto& hook : S().hooks[static_cast<std::size_t>(phase)])
        hook();
}
} // namespace

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0.0f;
    // 0.02 gives 50 fixed steps per scaled second. With the cap of 1/3 s below and a time scale of
    // 1, one frame runs at most 17 of them.
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = 0;
    inFixedTimeStep = false;
    timeD_ = unscaledTimeD_ = fixedTimeD_ = fixedAccumulator_ = 0.0;
}

bool Engine::insideFrame() {
    return S().inside;
}
std::int64_t Engine::fixedStepCount() {
    return S().fixedSteps;
}

void Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    S().hooks[static_cast<std::size_t>(phase)].push_back(std::move(hook));
}
void Engine::AddResetHook(std::function<void()> hook) {
    S().resetHooks.push_back(std::move(hook));
}

void Engine::PostPause(bool paused) {
    S().events.push_back({State::Event::Pause, paused});
}
void Engine::PostFocus(bool focused) {
    S().events.push_back({State::Event::Focus, focused});
}

void Engine::FlushPlatformEvents() {
    auto& events = S().events;
    // A notification may post another; deliver until none is left.
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Copied because a handler may post another event, and the vector may then move its
        // elements.
        const State::Event e = events[i];
        if (e.kind == State::Event::Pause) {
            // The flag changes before the components are told, so their handlers read the new
            // state.
            Application::isPaused = e.value;
            World::Get().NotifyPause(e.value);
            if (e.value)
                PlayerPrefs::Save();
        } else {
            Application::isFocused = e.value;
            World::Get().NotifyFocus(e.value);
        }
    }
    events.clear();
}

void Engine::Quit() {
    // Changes still in the queue reach the components before the quit notification does.
    FlushPlatformEvents();
    World::Get().NotifyQuit();
    PlayerPrefs::Save();
    Application::isPlaying = false;
}

void Engine::Tick(float dt) {
    State& s = S();
    World& world = World::Get();
    s.inside = true;

    // 1. platform events
    Input::BeginFrame();
    FlushPlatformEvents();
    RunHooks(FramePhase::PlatformEvents);

    // 2. time
    const float unscaled = std::max(0.0f, dt);
    Time::frameCount += 1;
    Time::unscaledDeltaTime = unscaled;
    Time::unscaledTimeD_ += unscaled;
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeD_);
    // The cap applies before the scale: dt 0.5 with a cap of 1/3 and a scale of 0.5 gives about
    // 0.167, while unscaled time still advances by 0.5.
    const float scaled = std::min(unscaled, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    Time::deltaTime = scaled;
    Time::timeD_ += scaled;
    Time::time = static_cast<float>(Time::timeD_);

    // 3. fixed steps
    Time::fixedAccumulator_ += scaled;
    const double step = Time::fixedDeltaTime;
    // A step of zero would never drain the accumulator and the loop would not end.
    if (step > 0) {
        // With 0.05 accumulated and a step of 0.02, two steps run and 0.01 is carried to the next
        // frame. The small tolerance accepts a sum that rounding left just short of a step.
        while (Time::fixedAccumulator_ + 1e-7 >= step) {
            Time::fixedAccumulator_ -= step;
            Time::fixedTimeD_ += step;
            Time::fixedTime = static_cast<float>(Time::fixedTimeD_);
            Time::inFixedTimeStep = true;
            // Code run inside the step reads the fixed step as deltaTime; the frame's own value is
            // put back afterwards.
            Time::deltaTime = Time::fixedDeltaTime;
            world.RunFixedUpdates();
            RunHooks(FramePhase::PhysicsStep);
            detail::RoutineScheduler::Get().ResumeFixedWaits();
            Time::deltaTime = scaled;
            Time::inFixedTimeStep = false;
            s.fixedSteps += 1;
        }
        // The tolerance can leave a tiny negative remainder, which is dropped here.
        if (Time::fixedAccumulator_ < 0)
            Time::fixedAccumulator_ = 0;
    }

    // 4. - 5.
    world.RunStarts();
    world.RunUpdates();

    // 6. routines, then delayed calls
    detail::RoutineScheduler::Get().ResumeFrameWaits();
    detail::DelayedCalls::Get().RunDue(Time::Now());

    // 7. - 9.
    RunHooks(FramePhase::Tweens);
    world.RunLateUpdates();
    RunHooks(FramePhase::Render);

    // 10. end of frame
    world.FlushDestroyed();
    SceneManager::EndOfFrame(unscaled);
    RunHooks(FramePhase::EndOfFrame);
    s.inside = false;
}

void Engine::Reset() {
    State& s = S();
    s.inside = false;
    s.events.clear();
    s.fixedSteps = 0;
    // Objects go first, while the routine and timer services still hold their entries; the calls
    // below then clear what is left.
    World::Get().DestroyAll();
    detail::RoutineScheduler::Get().Clear();
    detail::DelayedCalls::Get().Clear();
    SceneManager::Reset();
    Time::Reset();
    Input::Reset();
    Application::isPaused = false;
    Application::isFocused = true;
    for (auto& hook : s.resetHooks)
        hook();
}

} // namespace engine
