#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/RoutineScheduler.h"

#include <cstdlib>
#include <exception>

namespace engine {

// Timers compare a double clock against a sum of float frame steps; a sliver of slack keeps
// "wait 1 s at 60 fps" to 60 frames instead of 61.
static constexpr double kTimeSlack = 1e-5;

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& promise = h.promise();
    if (promise.continuation) {
        promise.state->current = promise.continuation;
        return promise.continuation;
    }
    return std::noop_coroutine();
}

namespace {

// Free frames by size class (multiples of kFrameGrain up to kFrameClasses of them), each a list
// threaded through the frames themselves. Larger frames go to the heap every time. Under
// AddressSanitizer every frame is a fresh allocation, so that a use after a routine ended is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleFrames = false;
#else
constexpr bool kRecycleFrames = true;
#endif
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64;

struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* g_freeFrames[kFrameClasses] = {};

std::size_t FrameClass(std::size_t size) {
    return (size + kFrameGrain - 1) / kFrameGrain;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (!kRecycleFrames || c >= kFrameClasses)
        return ::operator new(size);
    if (FreeFrame* frame = g_freeFrames[c]) {
        g_freeFrames[c] = frame->next;
        return frame;
    }
    return ::operator new(c* kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (!kRecycleFrames || c >= kFrameClasses) {
        ::operator delete(frame, size);
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = g_freeFrames[c];
    g_freeFrames[c] = free;
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("routine threw: ") + e.what());
    } catch (...) {
        Debug::LogWarning("routine threw an unknown exception");
    }
    std::abort();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = handle_.promise();
    child.continuation = parent;
    child.state = parent.promise().state;
    child.state->current = handle_;
    return handle_;
}

bool RoutineHandle::IsRunning() const {
    return detail::RoutineScheduler::Get().IsRunning(*this);
}

namespace detail {

void SuspendOn(Routine::Handle h, WaitKind kind, double seconds, Predicate predicate, void* context) {
    RoutineState* s = h.promise().state;
    s->current = h;
    s->kind = kind;
    s->waitFrame = Time::frameCount;
    s->predicate = predicate;
    s->context = context;
    if (kind == WaitKind::Seconds)
        s->until = Time::Now() + seconds;
    else if (kind == WaitKind::SecondsRealtime)
        s->until = Time::UnscaledNow() + seconds;
}

RoutineScheduler& RoutineScheduler::Get() {
    // Never destroyed, like the world of the components whose routines it holds.
    static RoutineScheduler& scheduler = *new RoutineScheduler();
    return scheduler;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine)
        return {};
    std::uint32_t slot;
    if (freeHead_ != 0) {
        slot = freeHead_;
        freeHead_ = states_[slot].nextFree;
    } else {
        slot = static_cast<std::uint32_t>(states_.size());
        states_.emplace_back();
    }
    RoutineState& s = states_[slot];
    Routine::Handle top = routine.release();
    top.promise().state = &s;
    s.inUse = true;
    s.running = false;
    s.killed = false;
    s.owner = &owner;
    s.top = top;
    s.current = top;
    s.kind = WaitKind::None;
    s.generation += 1;
    owner.routineCount_ += 1;
    ++running_;
    const RoutineHandle handle{slot, s.generation};
    order_.push_back({&s, slot, s.generation});
    Resume(slot);
    return handle;
}

RoutineState* RoutineScheduler::Live(std::uint32_t slot, std::uint32_t generation) {
    if (slot == 0 || slot >= states_.size())
        return nullptr;
    RoutineState& s = states_[slot];
    return s.inUse && s.generation == generation ? &s : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.slot == 0 || handle.slot >= states_.size())
        return false;
    const RoutineState& s = states_[handle.slot];
    return s.inUse && !s.killed && s.generation == handle.generation;
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    RoutineState& s = states_[slot];
    s.kind = WaitKind::None;
    s.running = true;
    s.current.resume();
    s.running = false;
    if (s.killed || s.top.done())
        Free(slot);
}

void RoutineScheduler::Free(std::uint32_t slot) {
    RoutineState& s = states_[slot];
    if (!s.inUse)
        return;
    // The owner lets go at once: a stop from inside may be its destruction.
    if (s.owner) {
        s.owner->routineCount_ -= 1;
        s.owner = nullptr;
    }
    if (s.running) {
        // Stopped from inside itself (its body or its wait's condition): the frame is in use;
        // free it when control comes back to the scheduler.
        s.killed = true;
        return;
    }
    // Destroying the outermost frame destroys the awaited children it holds.
    std::coroutine_handle<> top = s.top;
    s.inUse = false;
    s.killed = false;
    s.top = {};
    s.current = {};
    s.kind = WaitKind::None;
    s.generation += 1;
    s.nextFree = freeHead_;
    freeHead_ = slot;
    --running_;
    ++freedSinceCompact_;
    top.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Live(handle.slot, handle.generation))
        Free(handle.slot);
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner.routineCount_ == 0)
        return;
    for (const Entry& e : order_)
        if (e.live() && e.state->owner == &owner)
            Free(e.slot);
}

void RoutineScheduler::ResumeFrameWaits() {
    const std::size_t count = order_.size();
    const std::int64_t frame = Time::frameCount;
    for (std::size_t i = 0; i < count; ++i) {
        const Entry e = order_[i];
        RoutineState* s = e.state;
        if (!e.live() || s->running || s->killed || s->waitFrame >= frame)
            continue;
        bool ready = false;
        switch (s->kind) {
        case WaitKind::NextFrame:
            ready = true;
            break;
        case WaitKind::Seconds:
            ready = Time::Now() + kTimeSlack >= s->until;
            break;
        case WaitKind::SecondsRealtime:
            ready = Time::UnscaledNow() + kTimeSlack >= s->until;
            break;
        case WaitKind::Until:
            // The condition lives in the routine's frame: it runs as part of the routine, and a
            // stop it asks for lands when it returns.
            s->running = true;
            ready = s->predicate(s->context);
            s->running = false;
            if (s->killed) {
                Free(e.slot);
                continue;
            }
            break;
        case WaitKind::FixedUpdate:
        case WaitKind::None:
            break;
        }
        if (ready && e.live() && !s->killed)
            Resume(e.slot);
    }
    Compact();
}

void RoutineScheduler::ResumeFixedWaits() {
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry e = order_[i];
        RoutineState* s = e.state;
        if (e.live() && !s->running && !s->killed && s->kind == WaitKind::FixedUpdate)
            Resume(e.slot);
    }
}

void RoutineScheduler::Compact() {
    if (freedSinceCompact_ == 0)
        return;
    std::erase_if(order_, [](const Entry& e) { return !e.live(); });
    freedSinceCompact_ = 0;
}

void RoutineScheduler::Clear() {
    for (const Entry& e : order_)
        if (e.live()) {
            e.state->running = false;
            Free(e.slot);
        }
    order_.clear();
    freedSinceCompact_ = 0;
}

} // namespace detail
} // namespace engine
