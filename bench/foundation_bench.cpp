// Costs of the foundation: the money text shown on every change of a coin amount, and a whole
// save and load of four levels of eight parts with the disk syncs of a real save: at once (as
// at pause and quit, the files brought up to date), and as play saves, in the background, done
// once its record is in the journal. Against the same two files saved by SQLite in one
// transaction, in WAL mode and with a rollback journal, both synchronous=FULL (durable as ours).
// Every figure counts the process's syncs (fsync, fdatasync) per save.
#include "bench/BenchRun.h"
#include "bench/SyncCounter.h"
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
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Tovalin::Saves::Saves;

// BM_LoadFourLevels reads the record at index 3 after checking the size against kLevels, so the
// two go together: with kLevels at 3 the check would pass and the index would lie past the end.
constexpr int kLevels = 4;
constexpr int kParts = 8;

void BM_ShrinkWorker(benchmark::State& state) {
    // The culture is shared state that outlives this function, so it is pinned here and handed
    // back with nullopt after the loop.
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
        // Steps through the amounts and wraps from index 13 to 0, so the reported time is an
        // average over the rows, not the cost of one.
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
    const std::string& folder() const { return folder_.path(); }

private:
    ScratchFolder folder_{"sculpture-bench"};
    bool failed_ = false;
};

// Takes its own copy because nth_element reorders it. An even count gives the upper middle value:
// 1, 2, 3, 4 yields 3.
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
    const std::uint64_t syncs = bench::Syncs();
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        step();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
        after();
    }
    const double n = seconds.empty() ? 1.0 : static_cast<double>(seconds.size());
    double total = 0;
    for (const double t : seconds)
        total += t;
    state.counters["mean_ms"] = total / n * 1e3;
    state.counters["median_ms"] = Median(std::move(seconds)) * 1e3;
    state.counters["syncs_per_save"] = static_cast<double>(bench::Syncs() - syncs) / n;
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

// As play saves: in the background, done (and reported to a save report) once its record is in
// the journal. Every few saves the files are brought up to date after one, and the next save
// waits for that: the mean holds it, the median does not.
void BM_SaveFourLevelsInBackground(benchmark::State& state) {
    SaveScene scene(true);
    if (scene.failed()) {
        state.SkipWithError("the scene's first save failed");
        return;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t ended = 0, taken = 0;
    bool lost = false;
    Saves::SetSaveObserver([&](Saves::SaveStage stage, bool written, std::string_view) {
        if (stage != Saves::SaveStage::End)
            return;
        std::lock_guard lock(mutex);
        ++ended;
        lost = lost || !written;
        changed.notify_all();
    });
    std::uint64_t coins = 1;
    TimeEach(
        state,
        [&] {
            Saves::CoinsOnLevel(++coins);
            if (!Saves::SaveInBackground())
                state.SkipWithError("the save was not taken");
            ++taken;
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return ended == taken; });
        },
        [] {});
    if (lost)
        state.SkipWithError("a save did not reach the disk");
    PlayerPrefs::WaitForSaves();
    Saves::SetSaveObserver({});
}
BENCHMARK(BM_SaveFourLevelsInBackground)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same two files as a save of the game writes them, as rows of one table of an SQLite
// database in the data folder, both replaced in one transaction.
void SqliteSave(benchmark::State& state, const char* journalMode) {
    std::string prefs, data;
    std::string folder;
    {
        SaveScene scene(true);
        if (scene.failed()) {
            state.SkipWithError("the scene's first save failed");
            return;
        }
        prefs = PlayerPrefs::Serialized();
        data = Files::ReadAllText(Saves::FILE_PATH()).value_or("");
    }
    ScratchFolder scratch("sculpture-bench-sqlite");
    sqlite3* db = nullptr;
    const auto fail = [&](const char* what) {
        state.SkipWithError((std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database")).c_str());
        sqlite3_close(db);
    };
    if (sqlite3_open((scratch.path() + "/saves.db").c_str(), &db) != SQLITE_OK)
        return fail("cannot open the database");
    const std::string setUp = std::string("PRAGMA journal_mode=") + journalMode +
                              "; PRAGMA synchronous=FULL;"
                              "CREATE TABLE files(name TEXT PRIMARY KEY, text TEXT NOT NULL);";
    if (sqlite3_exec(db, setUp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot set the database up");
    sqlite3_stmt* put = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO files(name, text) VALUES(?, ?)", -1, &put, nullptr) !=
        SQLITE_OK)
        return fail("cannot prepare the statement");
    const auto replace = [&](const char* name, const std::string& text) {
        sqlite3_bind_text(put, 1, name, -1, SQLITE_STATIC);
        sqlite3_bind_text(put, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        const bool done = sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
        return done;
    };
    std::uint64_t coins = 1;
    const std::string coinsKey = "\"Coins\":\"";
    const std::size_t coinsAt = prefs.find(coinsKey);
    TimeEach(
        state,
        [&] {
            // Changed coins, as a save after play.
            std::string changed = prefs;
            if (coinsAt != std::string::npos)
                changed.insert(coinsAt + coinsKey.size(), std::to_string(++coins));
            const bool saved = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                               replace("prefs.json", changed) && replace("data", data) &&
                               sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (!saved)
                state.SkipWithError(sqlite3_errmsg(db));
        },
        [] {});
    sqlite3_finalize(put);
    sqlite3_close(db);
}
void BM_SaveSqliteWal(benchmark::State& state) {
    SqliteSave(state, "WAL");
}
void BM_SaveSqliteRollback(benchmark::State& state) {
    SqliteSave(state, "DELETE");
}
BENCHMARK(BM_SaveSqliteWal)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSqliteRollback)->UseManualTime()->Unit(benchmark::kMillisecond);

const bench::Goal kBackgroundSave("background save / SQLite WAL save (median)",
                                  "BM_SaveFourLevelsInBackground", "BM_SaveSqliteWal", 2.5);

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
