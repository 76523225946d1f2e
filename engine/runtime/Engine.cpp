#include "engine/runtime/Engine.h"

#include "engine/ads/AdNetwork.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/audio/detail/AudioSources.h"
#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/core/detail/DelayedCalls.h"
#include "engine/core/detail/RoutineScheduler.h"
#include "engine/core/detail/World.h"
#include "engine/haptics/detail/HapticsReset.h"
#include "engine/input/Input.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/pool/detail/PoolBuild.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/detail/TweenRunner.h"
#include "engine/ui/detail/UiSystem.h"

#include <vector>

namespace engine {

namespace {
struct State {
    std::function<void()> gameReset;
    struct Event {
        enum Kind { Pause, Focus } kind;
        bool value;
    };
    std::vector<Event> events;
    std::int64_t fixedSteps = 0;
    FrameRenderer* renderer = nullptr;
};
State& S() {
    // Built on first use, so another file's static initialiser can already register a hook.
    static State state;
    return state;
}

// The automation's `click` finds interface objects through the interface layer.
[[maybe_unused]] const bool kUiLocatorInstalled = [] {
    // Runs during static initialisation; the constant exists only to trigger this call.
    Automation::SetUiLocator(&detail::UiSystem::Locate);
    return true;
}();
} // namespace

void Engine::Tick(float dt) {
    State& s = S();
    detail::World& world = detail::World::Get();
    Time::EnterFrame();

    // 1. platform events
    Input::BeginFrame();
    FlushPlatformEvents();
    detail::UiSystem::ProcessEvents();

    // 2. time
    Time::Advance(dt);

    // 3. fixed steps
    while (Time::TakeFixedStep()) {
        world.RunFixedUpdates();
        detail::PhysicsWorld::StepIfCreated(Time::fixedDeltaTime);
        detail::RoutineScheduler::Get().ResumeFixedWaits();
        Time::EndFixedStep();
        s.fixedSteps += 1;
    }

    // 4. - 5.
    world.RunStarts();
    world.RunUpdates();

    // 6. routines, then delayed calls, then the simulated ad network's answers (on its own,
    //    unscaled clock)
    detail::RoutineScheduler::Get().ResumeFrameWaits();
    detail::DelayedCalls::Get().RunDue(Time::Now());
    ads::AdNetwork::Update(Time::unscaledDeltaTime);

    // 7. tweens
    detail::TweenRunner::Get().Update();

    // 8.
    world.RunLateUpdates();

    // 9. render
    if (s.renderer)
        s.renderer->DrawFrame();

    // 10. end of frame
    world.FlushDestroyed();
    SceneManager::EndOfFrame(Time::unscaledDeltaTime);
    PlayerPrefs::DeliverSaveResults();
    Time::LeaveFrame();
}

void Engine::Reset() {
    State& s = S();
    s.events.clear();
    s.fixedSteps = 0;
    detail::World::Get().DestroyAll();
    detail::RoutineScheduler::Get().Clear();
    detail::DelayedCalls::Get().Clear();
    SceneManager::Reset();
    Time::Reset();
    WallClock::UseSystemClock();
    Input::Reset();
    Application::isPaused = false;
    Application::isFocused = true;
    detail::PhysicsWorld::ResetIfCreated();
    detail::TweenRunner::Get().Clear();
    detail::UiSystem::Reset();
    detail::ResetPools();
    detail::ResetAudioSources();
    detail::ResetHaptics();
    ads::AdNetwork::Reset();
    analytics::AnalyticsClient::Instance().Reset();
    // A save written in the background belongs to the run that took it.
    PlayerPrefs::WaitForSaves();
    if (s.gameReset)
        s.gameReset();
}

bool Engine::insideFrame() {
    return Time::insideFrame();
}
std::int64_t Engine::fixedStepCount() {
    return S().fixedSteps;
}

void Engine::SetRenderer(FrameRenderer* renderer) {
    // Only the pointer is kept: the renderer must outlive its use here or be replaced with
    // nullptr, which makes Tick skip drawing.
    S().renderer = renderer;
}
FrameRenderer* Engine::renderer() {
    return S().renderer;
}

void Engine::SetGameReset(std::function<void()> reset) {
    S().gameReset = std::move(reset);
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
        // Copied, because a notification that posts another event can reallocate the vector and
        // leave a reference dangling.
        const State::Event e = events[i];
        if (e.kind == State::Event::Pause) {
            // The flag is set before the notification, so listeners that read it see the new
            // value.
            Application::isPaused = e.value;
            detail::World::Get().NotifyPause(e.value);
            // Saving follows the notification, so preferences changed by pause handlers are
            // included.
            if (e.value)
                PlayerPrefs::Save();
        } else {
            Application::isFocused = e.value;
            detail::World::Get().NotifyFocus(e.value);
        }
    }
    events.clear();
}

void Engine::Quit() {
    // Events still queued are delivered before the quit notification, and saving comes after both
    // so that it includes what their handlers changed.
    FlushPlatformEvents();
    detail::World::Get().NotifyQuit();
    PlayerPrefs::Save();
    Application::isPlaying = false;
}

} // namespace engine
