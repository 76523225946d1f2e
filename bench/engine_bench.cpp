// Frame costs of the engine core: per-frame steps, routine resumption, and heap allocations
// in a steady scene.
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

struct Empty : Component {
    void Update() override {}
};

struct Looping : Component {
    int ticks = 0;
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

// Re-arms its own delayed call every time it fires, and waits on time as well as frames.
struct Busy : Component {
    int fired = 0;
    void Start() override {
        StartRoutine(Loop());
        Arm();
    }
    void Arm() {
        Invoke("tick", 0.05f, [this] {
            ++fired;
            Arm();
        });
    }
    Routine Loop() {
        while (true) {
            co_await WaitForSeconds(0.1f);
            co_await WaitUntil([this] { return fired >= 0; });
        }
    }
};

template <class T> void Populate(int count) {
    Engine::Reset();
    for (int i = 0; i < count; ++i)
        GameObject::Create("object")->AddComponent<T>();
    Engine::Tick(1.0f / 60.0f); // start everything
}

void BM_UpdateComponents(benchmark::State& state) {
    Populate<Empty>(static_cast<int>(state.range(0)));
    for (auto _ : state)
        Engine::Tick(1.0f / 60.0f);
    Engine::Reset();
}
BENCHMARK(BM_UpdateComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
    Populate<Looping>(static_cast<int>(state.range(0)));
    for (auto _ : state)
        Engine::Tick(1.0f / 60.0f);
    Engine::Reset();
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    Populate<Busy>(1000);
    for (int i = 0; i < 120; ++i) // let every timer and wait run through its cycle
        Engine::Tick(1.0f / 60.0f);
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        Engine::Tick(1.0f / 60.0f);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    Engine::Reset();
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

} // namespace

// main() is bench/BenchMain.cpp.
