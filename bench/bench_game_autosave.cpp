// What saving as the game is played costs a frame: a minute of the ring level with a full
// sculpture paying every frame (so that coins always change), each frame timed alone, with the
// autosave off, with it on as shipped (every autosaveSeconds, written off the frame), with it on
// every second, and, for comparison, with the same saves as shipped written on the frame itself.
// Reports the median and the worst frame of the minute, and the saves made.
#include "bench/AllocationCounter.h"
#include "bench/RingLevel.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/Autosave.h"
#include "game/foundation/Saves.h"
#include "game/sculptures/SculptureCore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace {

using namespace engine;
using Tovalin::Saves::Autosave;
using Tovalin::Saves::Saves;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMinute = 3600;

enum class Mode { Off, Shipped, EverySecond, OnTheFrame };

void BM_AutosaveFrames(benchmark::State& state, Mode mode) {
    Debug::SetSink([](bool, std::string_view) {});
    // On the disk the game saves to, not a memory file system: the syncs are the cost.
    bench::StartRingLevel(std::filesystem::current_path());
    // Warm: the label pools filled, the first saves (and the writer thread) behind.
    for (int i = 0; i < 1200; ++i)
        Engine::Tick(kFrame);
    PlayerPrefs::WaitForSaves();

    Autosave* autosave = FindObjectOfType<Autosave>();
    if (!autosave) {
        state.SkipWithError("the game scene has no autosave");
        return;
    }
    const float shipped = autosave->_autosaveSeconds;
    autosave->SetEnabled(mode == Mode::Shipped || mode == Mode::EverySecond);
    if (mode == Mode::EverySecond)
        autosave->_autosaveSeconds = 1.0f;
    const int onTheFrameEvery = static_cast<int>(shipped * 60.0f);

    std::vector<double> frames;
    frames.reserve(kMinute);
    int saves = 0;
    std::uint64_t saveAllocations = 0;
    for (auto _ : state) {
        frames.clear();
        for (int i = 0; i < kMinute; ++i) {
            const bool before = Saves::CoinsChangedSinceSave();
            const std::uint64_t allocations = bench::AllocationCount();
            const bool saveHere = mode == Mode::OnTheFrame && i % onTheFrameEvery == onTheFrameEvery - 1;
            const auto start = std::chrono::steady_clock::now();
            if (saveHere)
                Saves::Save();
            Engine::Tick(kFrame);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            frames.push_back(took.count());
            // The autosave's saves are taken at the end of the frame, after its payments.
            if (saveHere || (before && !Saves::CoinsChangedSinceSave())) {
                ++saves;
                saveAllocations += bench::AllocationCount() - allocations;
            }
        }
        double total = 0;
        for (double f : frames)
            total += f;
        state.SetIterationTime(total);
    }
    PlayerPrefs::WaitForSaves();
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = benchmark::Counter(frames[frames.size() / 2] * 1e6);
    state.counters["p99_us"] = benchmark::Counter(frames[frames.size() * 99 / 100] * 1e6);
    state.counters["worst_us"] = benchmark::Counter(frames.back() * 1e6);
    state.counters["saves"] = benchmark::Counter(saves);
    // On the frame's own thread: taking the state (the writing is the writer thread's, but for
    // the saves written on the frame).
    state.counters["allocs_per_save_frame"] =
        benchmark::Counter(saves ? static_cast<double>(saveAllocations) / saves : 0.0);
    state.counters["parts"] =
        benchmark::Counter(static_cast<double>(SculptureCore::Instance()->PartsCount()));
    bench::StopRingLevel();
    Debug::SetSink({});
}
#define AUTOSAVE_BENCHMARK(name, mode)                                                                       \
    BENCHMARK_CAPTURE(BM_AutosaveFrames, name, mode)                                                         \
        ->Iterations(1)                                                                                      \
        ->UseManualTime()                                                                                    \
        ->Unit(benchmark::kMillisecond)
AUTOSAVE_BENCHMARK(off, Mode::Off);
AUTOSAVE_BENCHMARK(shipped, Mode::Shipped);
AUTOSAVE_BENCHMARK(every_second, Mode::EverySecond);
AUTOSAVE_BENCHMARK(on_the_frame, Mode::OnTheFrame);

} // namespace
