// Costs of the foundation: the money text shown on every change of a coin amount, and a whole
// save and load of four levels of eight parts with the disk syncs of a real save.
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/files/Files.h"
#include "engine/files/ScratchFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/economy/LevelsManager.h"
#include "game/foundation/GameStatusHelper.h"
#include "game/foundation/NumberCulture.h"
#include "game/foundation/Saves.h"
#include "game/foundation/UITools.h"
#include "game/sculptures/SculptureCore.h"
#include "game/sculptures/SculpturePart.h"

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

constexpr int kLevels = 4;
constexpr int kParts = 8;

void BM_ShrinkWorker(benchmark::State& state) {
    NumberCulture::SetCurrent(NumberCulture::Invariant());
    // One amount from every row of the table.
    const std::uint64_t values[] = {7,
                                    999,
                                    1'234,
                                    123'456,
                                    1'500'000,
                                    250'000'000,
                                    2'500'000'000,
                                    12'345'678'901,
                                    1'234'567'890'123,
                                    98'765'432'109'876,
                                    1'234'567'890'123'456,
                                    45'678'901'234'567'890,
                                    2'345'678'901'234'567'890u,
                                    18'446'744'073'709'551'615u};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tovalin::UI::Tools::UITools::ShrinkWorker(values[i]));
        i = i + 1 == std::size(values) ? 0 : i + 1;
    }
    NumberCulture::SetCurrent(std::nullopt);
}
BENCHMARK(BM_ShrinkWorker);

struct BenchSculpture : SculptureCore {
    // A sculpture of a started scene (a save before the sculpture's first frame writes nothing),
    // holding `count` parts.
    void Hold(int count) {
        partsRebuilt_ = true;
        for (int i = 0; i < count; ++i) {
            auto* part = GameObject::Create("part", transform())->AddComponent<SculpturePart>();
            part->Level = 1 + i % 3;
            _parts.emplace_back(part);
        }
    }
};

// A data folder with four levels' records and coins, as a long game leaves it.
class SaveScene {
public:
    explicit SaveScene(bool withSculpture) {
        Debug::SetSink([](bool, std::string_view) {});
        Engine::Reset();
        PlayerPrefs::Clear();
        Application::persistentDataPath = folder_.path();
        Application::isPlaying = true;
        auto* levels = GameObject::Create("LevelsManager")->AddComponent<LevelsManager>();
        for (int i = 0; i < kLevels; ++i)
            levels->_levels.push_back(
                Templates::Register("Bench/Level_" + std::to_string(i), [](GameObject&) {}));
        auto* sculpture = GameObject::Create("Sculpture")->AddComponent<BenchSculpture>();
        sculpture->Hold(kParts);
        for (int i = 0; i < kLevels; ++i) {
            Saves::Level() = i;
            auto record = Saves::Data();
            record.SculptureParts.assign(kParts, 2);
            record.LevelUnlocked = true;
            Saves::Data(record);
            Saves::CoinsOnLevel(123'456'789ull * static_cast<unsigned>(i + 1));
        }
        if (!Saves::Save())
            failed_ = true;
        if (!withSculpture)
            DestroyImmediate(sculpture->gameObject());
    }
    ~SaveScene() {
        Engine::Reset();
        PlayerPrefs::Clear();
        Application::isPlaying = false;
        Application::persistentDataPath.clear();
        Debug::SetSink({});
    }

    // The first save, which the scene's files come from, did not reach the disk.
    bool failed() const { return failed_; }

private:
    ScratchFolder folder_{"sculpture-bench"};
    bool failed_ = false;
};

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// Times `step` alone; `after` tidies up outside the measurement.
template <class F, class G> void TimeEach(benchmark::State& state, F&& step, G&& after) {
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        step();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
        after();
    }
    state.counters["median_ms"] = Median(std::move(seconds)) * 1e3;
}

void BM_SaveFourLevels(benchmark::State& state) {
    SaveScene scene(true);
    if (scene.failed()) {
        state.SkipWithError("the scene's first save failed");
        return;
    }
    std::uint64_t coins = 1;
    TimeEach(
        state,
        [&] {
            Saves::CoinsOnLevel(++coins); // a save after play: the preference store has changed too
            if (!Saves::Save())
                state.SkipWithError("the save failed");
        },
        [] {});
}
BENCHMARK(BM_SaveFourLevels)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadFourLevels(benchmark::State& state) {
    SaveScene scene(false);
    if (scene.failed()) {
        state.SkipWithError("the scene's first save failed");
        return;
    }
    TimeEach(
        state,
        [&] {
            // What start-up does: read the preference store, then the first use loads the store.
            Saves::Unload();
            PlayerPrefs::Load();
            benchmark::DoNotOptimize(Saves::Level());
            if (Saves::Datas().size() != kLevels || Saves::Datas()[3].SculptureParts.size() != kParts)
                state.SkipWithError("the load lost records");
        },
        [] {
            // Each load makes its helper; with no sculpture in the scene its teardown saves nothing.
            if (auto* helper = FindObjectOfType<Tovalin::Saves::GameStatusHelper>())
                DestroyImmediate(helper->gameObject());
        });
}
BENCHMARK(BM_LoadFourLevels)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// main() is bench/GameBenchMain.cpp.
