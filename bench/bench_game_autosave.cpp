// What saving as the game is played costs a frame: a minute of the ring level with a full
// sculpture paying every frame (so that coins always change), each frame timed alone, with the
// autosave off, with it on as shipped (every autosaveSeconds, written off the frame), with it on
// every second, and, for comparison, with the same saves as shipped written on the frame itself.
// Reports the median and the worst frame of the minute, and the saves made.
#include "content/builders/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/Autosave.h"
#include "game/foundation/Saves.h"
#include "game/sculptures/SculptureCore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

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
    const auto dir = std::filesystem::current_path() / ("bench-autosave-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "data")
        << R"({"SculptureParts":[1,2,1,3,2,1,4,2],"Upgrades":{"Parts":9,"Income":5,"Merge":1},"LevelUnlocked":true})"
        << "\n"
        << R"({"SculptureParts":[],"Upgrades":{"Parts":1,"Income":1,"Merge":1},"LevelUnlocked":false})"
        << "\n";
    Engine::Reset();
    PlayerPrefs::Clear();
    Application::persistentDataPath = dir.string();
    Application::isPlaying = true;
    content::RegisterAll(SCULPTURE_SOURCE_CONTENT_DIR);
    PlayerPrefs::Load();
    PlayerPrefs::SetInt("GameStarted", 1);
    SceneManager::LoadScene(1);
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
    for (auto _ : state) {
        frames.clear();
        for (int i = 0; i < kMinute; ++i) {
            const bool before = Saves::CoinsChangedSinceSave();
            const auto start = std::chrono::steady_clock::now();
            if (mode == Mode::OnTheFrame && i % onTheFrameEvery == onTheFrameEvery - 1)
                Saves::Save();
            Engine::Tick(kFrame);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            frames.push_back(took.count());
            saves += before && !Saves::CoinsChangedSinceSave();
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
    state.counters["parts"] =
        benchmark::Counter(static_cast<double>(SculptureCore::Instance()->PartsCount()));

    Engine::Reset();
    PlayerPrefs::Clear();
    Application::isPlaying = false;
    std::filesystem::remove_all(dir);
    Application::persistentDataPath.clear();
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
