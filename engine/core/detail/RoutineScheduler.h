#pragma once
// Internal: where started routines wait. Slots live in a deque so their addresses stay put
// while routines start and stop; every wait is a field write, so steady state never allocates.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <deque>
#include <vector>

namespace engine::detail {

struct RoutineState {
    std::uint32_t generation = 0;
    std::uint32_t nextFree = 0;
    bool inUse = false;
    bool running = false;
    bool killed = false;
    Component* owner = nullptr;
    std::coroutine_handle<> top;
    std::coroutine_handle<> current;
    WaitKind kind = WaitKind::None;
    std::int64_t waitFrame = 0;
    double until = 0;
    Predicate predicate = nullptr;
    void* context = nullptr;
};

class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    // Frame step 6, first half.
    void ResumeFrameWaits();
    // After each physics step.
    void ResumeFixedWaits();
    // Frees every routine (engine reset).
    void Clear();
    std::size_t RunningCount() const { return running_; }

private:
    struct Entry {
        RoutineState* state; // deque elements never move
        std::uint32_t slot;
        std::uint32_t generation;
        bool live() const { return state->inUse && state->generation == generation; }
    };
    RoutineState* Live(std::uint32_t slot, std::uint32_t generation);
    void Resume(std::uint32_t slot);
    void Free(std::uint32_t slot);
    void Compact();

    std::deque<RoutineState> states_ = std::deque<RoutineState>(1);
    std::vector<Entry> order_; // in start order
    std::uint32_t freeHead_ = 0;
    std::size_t running_ = 0;
    std::size_t freedSinceCompact_ = 0;
};

} // namespace engine::detail
