// Costs of the game scene as the player drives it: one income payment with its floating label,
// a refresh of the upgrade cards, a change of level that saves, swaps and rebuilds a sculpture
// of eight parts, and a frame of the medusa's level (bench_game_autosave.cpp: the frames of a
// minute with the autosave on and off).
#include "bench/AllocationCounter.h"
#include "bench/RingLevel.h"
#include "content/builders/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/UpgradesItem.h"
#include "game/foundation/Saves.h"
#include "game/sculptures/SculptureCore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Tovalin::Saves::Saves;

constexpr float kFrame = 1.0f / 60.0f;

// The game scene on a fresh data folder, the way the executable starts it; both levels bought
// and holding `parts` part levels each, the game on level index `level`.
class GameScene {
public:
    explicit GameScene(const std::vector<int>& parts, int level = 0) {
        Debug::SetSink([](bool, std::string_view) {});
        dir_ = std::filesystem::temp_directory_path() / ("bench-game-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Engine::Reset();
        PlayerPrefs::Clear();
        Application::persistentDataPath = dir_.string();
        Application::isPlaying = true;
        content::RegisterAll(SCULPTURE_SOURCE_CONTENT_DIR);
        PlayerPrefs::Load();
        for (auto& record : Saves::Datas()) {
            record.SculptureParts = parts;
            record.LevelUnlocked = true;
        }
        Saves::Level() = level;
        SceneManager::LoadScene(1);
        for (int i = 0; i < 10; ++i)
            Engine::Tick(kFrame);
    }
    ~GameScene() {
        Engine::Reset();
        PlayerPrefs::Clear();
        Application::isPlaying = false;
        std::filesystem::remove_all(dir_);
        Debug::SetSink({});
    }

private:
    std::filesystem::path dir_;
};

// One payment: the coins, the money display's count-up and bounce, every listener of the
// balance (the upgrade cards and the map button re-test themselves), and a label from the
// pool. Labels go back to their pool after their time on screen, so the clock is moved on
// (untimed) every few hundred payments to keep the pool in its steady state.
void BM_AccrueIncome(benchmark::State& state) {
    GameScene scene({1, 1, 2});
    SculptureCore* sculpture = SculptureCore::Instance();
    const Vector3 point = sculpture->CentrePoint();
    constexpr int kBatch = 256;
    const auto flush = [] {
        for (int i = 0; i < 8; ++i)
            Engine::Tick(1.0f / 3.0f);
    };
    for (int i = 0; i < kBatch; ++i)
        sculpture->AccrueIncome(3, point, nullptr);
    flush();

    std::uint64_t allocations = 0;
    int inBatch = 0;
    std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        sculpture->AccrueIncome(3, point, nullptr);
        if (++inBatch == kBatch) {
            state.PauseTiming();
            allocations += bench::AllocationCount() - before;
            flush();
            inBatch = 0;
            before = bench::AllocationCount();
            state.ResumeTiming();
        }
    }
    allocations += bench::AllocationCount() - before;
    state.counters["allocs_per_payment"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AccrueIncome);

// One refresh of the three upgrade cards, as a coin change brings it, when no text changes:
// labels, buy buttons and the reward buttons' offer.
void BM_UpdateInfo(benchmark::State& state) {
    GameScene scene({1, 1, 2});
    Saves::CoinsOnLevel(12345);
    const std::vector<UpgradesItem*> items = FindObjectsOfType<UpgradesItem>(true);
    if (items.size() != 3) {
        state.SkipWithError("the game scene has no three upgrade items");
        return;
    }
    for (UpgradesItem* item : items)
        item->UpdateInfo();
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        for (UpgradesItem* item : items)
            item->UpdateInfo();
    state.counters["allocs_per_refresh"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UpdateInfo);

// Save (the state is taken on the frame; the save's thread writes and syncs it), swap and
// rebuild: the change itself and the next frame, in which the old level is torn down and the
// new sculpture rebuilds its eight parts.
void BM_ChangeLevel(benchmark::State& state) {
    GameScene scene({1, 1, 1, 2, 2, 3, 3, 4});
    LevelsManager* levels = LevelsManager::Instance();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        levels->ChangeLevel(Saves::Level() == 0 ? 1 : 0);
        Engine::Tick(kFrame);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
        state.SetIterationTime(took.count());
    }
    std::sort(times.begin(), times.end());
    if (!times.empty())
        state.counters["median_ms"] = benchmark::Counter(times[times.size() / 2] * 1000.0);
    state.counters["parts"] =
        benchmark::Counter(static_cast<double>(SculptureCore::Instance()->PartsCount()));
}
BENCHMARK(BM_ChangeLevel)->UseManualTime()->Unit(benchmark::kMillisecond);

// One whole frame of the medusa's level with a full sculpture of eight tentacles swinging and
// paying: animators, physics steps with the tips' contacts, payments with their labels, the
// income counter. Run first for a while so that the label and effect pools are warm.
void BM_MedusaFrame(benchmark::State& state) {
    GameScene scene({1, 1, 1, 2, 2, 3, 3, 4}, 1);
    bench::WithoutAutosave(); // the frames that save are bench_game_autosave.cpp's
    SculptureCore* medusa = SculptureCore::Instance();
    for (int i = 0; i < 1200; ++i)
        Engine::Tick(kFrame);
    const std::uint64_t coins = Saves::CoinsOnLevel();
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        Engine::Tick(kFrame);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / frames);
    state.counters["coins_per_frame"] =
        benchmark::Counter(static_cast<double>(Saves::CoinsOnLevel() - coins) / frames);
    state.counters["parts"] = benchmark::Counter(static_cast<double>(medusa->PartsCount()));
}
BENCHMARK(BM_MedusaFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// main() is bench/GameBenchMain.cpp.
