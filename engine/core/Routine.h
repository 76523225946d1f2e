#pragma once
// Routines: the game's timed routines, written as C++20 coroutines.
//
//   Routine Blink() {
//       while (true) {
//           co_await WaitForSeconds(0.5f);   // scaled time
//           co_await NextFrame();
//           co_await WaitUntil([this] { return ready; });
//           co_await Fade();                 // another routine: resumes when it ends
//       }
//   }
//   handle = StartRoutine(Blink());
//
// A Routine does nothing until it is started (Component::StartRoutine) or awaited. Starting
// runs it at once up to its first wait. A wait resumes at the earliest in the next frame's
// routine phase (WaitForFixedUpdate: after the next physics step); WaitUntil tests its
// condition once per frame there. A routine belongs to the component that started it and stops
// when that component's object is deactivated or destroyed; its frames are freed at once.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class Component;

namespace detail {
struct RoutineState;
class RoutineScheduler;
class DelayedCalls;
} // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Frames are recycled by size, so that routines started every few frames (floating
        // labels, entries) allocate nothing once the game has run for a while.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class detail::RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

// Identifies a started routine. Stale handles are harmless: stopping one does nothing.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    // Whether the routine is still running.
    bool IsRunning() const;
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

namespace detail {
enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, SecondsRealtime, Until, FixedUpdate };
using Predicate = bool (*)(void* context);
void SuspendOn(Routine::Handle h, WaitKind kind, double seconds, Predicate predicate, void* context);
} // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, detail::WaitKind::NextFrame, 0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Seconds of scaled time.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, detail::WaitKind::Seconds, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Seconds of unscaled time.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, detail::WaitKind::SecondsRealtime, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase (from the next frame on) in which the condition holds.
template <class F> struct WaitUntil {
    F condition;
    explicit WaitUntil(F f) : condition(std::move(f)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SuspendOn(h, detail::WaitKind::Until, 0, &Test, this); }
    void await_resume() const noexcept {}
    static bool Test(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->condition()); }
};
template <class F> WaitUntil(F) -> WaitUntil<F>;

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, detail::WaitKind::FixedUpdate, 0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

} // namespace engine
