// The ring sculpture's goals: a whole headless frame of the game scene on the ring level with a
// full sculpture riding and paying (labels included) in at most 33 us and without allocating
// (the autosave off: the frames that save are bench_game_autosave.cpp's),
// and one write of a ring's radius (path and band rebuilt) in at most 20 us, without
// allocating.
#include "bench/AllocationCounter.h"
#include "bench/RingLevel.h"
#include "content/builders/Content.h"
#include "content/builders/sculptures/RingTemplates.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/Autosave.h"
#include "game/sculptures/RingPart.h"
#include "game/sculptures/SculptureCore.h"
#include "game/services/StateDump.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {
constexpr float kFrame = 1.0f / 60.0f;
} // namespace

namespace bench {

void StartRingLevel(const std::filesystem::path& parent) {
    const auto dir = parent / ("sculpture-bench-rings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "data")
        << R"({"SculptureParts":[1,2,1,3,2,1,4,2],"Upgrades":{"Parts":9,"Income":1,"Merge":1},"LevelUnlocked":true})"
        << "\n"
        << R"({"SculptureParts":[],"Upgrades":{"Parts":1,"Income":1,"Merge":1},"LevelUnlocked":false})"
        << "\n";
    engine::Engine::Reset();
    engine::PlayerPrefs::Clear();
    engine::Application::persistentDataPath = dir.string();
    engine::Application::isPlaying = true;
    content::RegisterAll(SCULPTURE_SOURCE_CONTENT_DIR);
    StateDump::Register();
    engine::PlayerPrefs::Load();
    engine::PlayerPrefs::SetInt("GameStarted", 1);
    engine::SceneManager::LoadScene(1);
    // The first frame runs the scene-start steps, which rebuild the rings from the save.
    engine::Engine::Tick(kFrame);
}

void StopRingLevel() {
    engine::Engine::Reset();
    engine::Application::isPlaying = false;
    std::filesystem::remove_all(engine::Application::persistentDataPath);
    engine::Application::persistentDataPath.clear();
}

void WithoutAutosave() {
    if (auto* autosave = engine::FindObjectOfType<Tovalin::Saves::Autosave>())
        autosave->SetEnabled(false);
}

} // namespace bench

namespace {

void BM_RingsFrame(benchmark::State& state) {
    bench::StartRingLevel();
    bench::WithoutAutosave();
    SculptureCore* sculpture = SculptureCore::Instance();
    if (!sculpture || sculpture->PartsCount() != 8) {
        state.SkipWithError("the ring level did not start with eight rings");
        bench::StopRingLevel();
        return;
    }
    // Long enough for every label to have gone back to its pool and come out again.
    for (int i = 0; i < 60 * 10; ++i)
        engine::Engine::Tick(kFrame);
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    const std::uint64_t coinsBefore = sculpture->CalculateIncomePerSec();

    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        engine::Engine::Tick(kFrame);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["income_per_sec"] = static_cast<double>(coinsBefore);
    bench::StopRingLevel();
}
BENCHMARK(BM_RingsFrame)->Unit(benchmark::kMicrosecond);

void BM_RingRadius(benchmark::State& state) {
    engine::Engine::Reset();
    content::RegisterAll(SCULPTURE_SOURCE_CONTENT_DIR);
    const engine::Template* ring = engine::Templates::Find(content::sculptures::kRingPartPath);
    auto* part = ring ? engine::Instantiate(*ring)->GetComponent<RingPart>() : nullptr;
    if (!part) {
        state.SkipWithError("no ring template");
        return;
    }
    // Alternating radii, as a merge animates them: every write rebuilds the whole band.
    part->SetRadius(1.0f);
    part->SetRadius(2.0f);
    std::uint64_t allocations = 0;
    std::int64_t writes = 0;
    float r = 1.0f;
    for (auto _ : state) {
        r = r > 2.0f ? 1.0f : r + 0.01f;
        const std::uint64_t before = bench::AllocationCount();
        part->SetRadius(r);
        allocations += bench::AllocationCount() - before;
        ++writes;
    }
    state.counters["allocs_per_write"] =
        writes ? static_cast<double>(allocations) / static_cast<double>(writes) : 0;
    engine::Engine::Reset();
}
BENCHMARK(BM_RingRadius)->Unit(benchmark::kMicrosecond);

} // namespace
