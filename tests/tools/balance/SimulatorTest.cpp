#include "tools/balance/Simulator.h"
#include "tools/balance/Arguments.h"
#include "tools/balance/Report.h"
#include "tools/balance/SvgPlot.h"

#include "tests/support/ContentFiles.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

using balance::Event;
using Json = nlohmann::json;

class SimulatorTest : public testing_support::EngineTest {
protected:
    balance::Options Short(balance::Strategy strategy, double seconds) {
        balance::Options options;
        options.strategy = strategy;
        options.playSeconds = seconds;
        options.seed = 3;
        return options;
    }

    // A copy of the shipped content with one JSON file edited.
    std::string EditedContent(const std::string& contentPath,
                              const std::function<void(nlohmann::ordered_json&)>& edit) {
        const std::string folder = TempDir() + "/content";
        testing_support::CopyShippedContent(folder);
        testing_support::EditContentFile(folder, contentPath, edit);
        return folder;
    }

    static std::map<std::string, int> AnalyticsCounts(const std::string& dataDir) {
        std::map<std::string, int> counts;
        std::ifstream in(dataDir + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            ++counts[Json::parse(line)["event"].get<std::string>()];
        return counts;
    }

    static int Count(const balance::Run& run, Event::Kind kind) {
        int n = 0;
        for (const Event& e : run.events)
            n += e.kind == kind;
        return n;
    }
};

TEST_F(SimulatorTest, ARunIsReproducibleForItsSeed) {
    const balance::Run first = balance::Simulate(Short(balance::Strategy::Active, 150));
    const balance::Run second = balance::Simulate(Short(balance::Strategy::Active, 150));
    ASSERT_EQ(first.error, "");
    EXPECT_GT(first.events.size(), 10u);
    EXPECT_EQ(balance::MilestonesTable(first), balance::MilestonesTable(second));
    EXPECT_EQ(balance::SvgPlot(first), balance::SvgPlot(second));
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.earned, second.earned);
}

// What the simulator reports is what the game did: its analytics and its save agree.
TEST_F(SimulatorTest, TheActiveBotsRecordMatchesTheGamesEventsAndSave) {
    balance::Options options = Short(balance::Strategy::Active, 150);
    options.dataDir = TempDir() + "/data";
    const balance::Run run = balance::Simulate(options);
    ASSERT_EQ(run.error, "");

    const auto counts = AnalyticsCounts(options.dataDir);
    EXPECT_GT(Count(run, Event::Kind::Part), 3);
    EXPECT_GT(Count(run, Event::Kind::Merge), 0);
    EXPECT_EQ(counts.count("part_purchased") ? counts.at("part_purchased") : 0,
              Count(run, Event::Kind::Part));
    EXPECT_EQ(counts.count("income_upgraded") ? counts.at("income_upgraded") : 0,
              Count(run, Event::Kind::Income));
    EXPECT_EQ(counts.count("parts_merged") ? counts.at("parts_merged") : 0, Count(run, Event::Kind::Merge));

    // The last sample is the state the game saved when the run quit.
    ASSERT_FALSE(run.samples.empty());
    const balance::Sample& last = run.samples.back();
    const Json prefs = Json::parse(std::ifstream(options.dataDir + "/prefs.json"));
    EXPECT_EQ(prefs["Coins"].get<std::string>(), std::to_string(last.coins));
    std::ifstream data(options.dataDir + "/data");
    std::string record;
    std::getline(data, record);
    EXPECT_EQ(Json::parse(record)["SculptureParts"].get<std::vector<int>>(), last.parts);

    // Purchases are paid for, the first part with the starting coins, and income follows.
    const Event* part = nullptr;
    for (const Event& e : run.events)
        if (e.kind == Event::Kind::Part && !part)
            part = &e;
    ASSERT_NE(part, nullptr);
    EXPECT_GT(part->cost, 0u);
    EXPECT_GT(run.firstIncome, part->time);
    EXPECT_GT(run.earned, 0u);
}

TEST_F(SimulatorTest, AMapBoughtIsReportedWithItsPrice) {
    balance::Options options = Short(balance::Strategy::Active, 120);
    options.contentDir = EditedContent("Configs/GameConfig", [](nlohmann::ordered_json& config) {
        config["_incomeLevelForNextMap"] = 1;
        config["_levelsUnlockCost"][0] = 40;
    });
    options.dataDir = TempDir() + "/data";
    const balance::Run run = balance::Simulate(options);
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(Count(run, Event::Kind::Map), 1);
    const Event* map = nullptr;
    for (const Event& e : run.events)
        if (e.kind == Event::Kind::Map)
            map = &e;
    EXPECT_EQ(map->level, 1);
    EXPECT_EQ(map->cost, 40u);
    EXPECT_EQ(AnalyticsCounts(options.dataDir)["sculpture_purchased"], 1);
    EXPECT_EQ(run.samples.back().level, 1);
    EXPECT_EQ(balance::MapTimes(run).size(), 1u);
    EXPECT_NE(balance::MilestonesTable(run).find("map 2 bought"), std::string::npos);

    // Each map's line counts what was bought there and the sculpture it grew.
    const std::vector<balance::MapSummary> maps = balance::MapSummaries(run);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_DOUBLE_EQ(maps[0].played + maps[1].played, static_cast<double>(run.samples.size()));
    int firstMapParts = 0;
    for (const Event& e : run.events)
        firstMapParts += e.kind == Event::Kind::Part && e.level == 0;
    EXPECT_EQ(maps[0].parts, firstMapParts);
    EXPECT_GE(maps[1].parts, 1) << "the second map gets its parts too";
    EXPECT_GE(maps[1].highestLevel, 1);
    EXPECT_GT(maps[1].highestAt, map->time);
    EXPECT_LE(maps[0].averageParts, static_cast<double>(maps[0].mostParts));
}

TEST_F(SimulatorTest, TheIdleBotBuysOnlyWhenItChecksIn) {
    const balance::Run run = balance::Simulate(Short(balance::Strategy::Idle, 250));
    ASSERT_EQ(run.error, "");
    int purchases = 0;
    for (const Event& e : run.events) {
        if (e.kind != Event::Kind::Part && e.kind != Event::Kind::Income && e.kind != Event::Kind::Merge)
            continue;
        ++purchases;
        const double intoMinute = std::fmod(e.time, 60.0);
        EXPECT_LT(intoMinute, 20.0) << "a purchase at " << e.time << " s, between check-ins";
    }
    EXPECT_GT(purchases, 2);
    // Purchases at more than one check-in (0:00, 1:00, … 4:00).
    std::set<int> minutes;
    for (const Event& e : run.events)
        if (e.kind == Event::Kind::Part || e.kind == Event::Kind::Income || e.kind == Event::Kind::Merge)
            minutes.insert(static_cast<int>(e.time / 60.0));
    EXPECT_GE(minutes.size(), 2u);
}

TEST_F(SimulatorTest, ARunRefusesWhatWouldLoseDataOrCannotStart) {
    // A data folder in use is left alone.
    const std::string used = TempDir() + "/used";
    std::filesystem::create_directories(used);
    std::ofstream(used + "/prefs.json") << "{\"Coins\":5}";
    balance::Options options = Short(balance::Strategy::Active, 10);
    options.dataDir = used;
    EXPECT_NE(balance::Simulate(options).error.find("not empty"), std::string::npos);
    std::ifstream kept(used + "/prefs.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\"Coins\":5}");

    // Bad content is named.
    options.dataDir.clear();
    options.contentDir = EditedContent(
        "Configs/GameConfig", [](nlohmann::ordered_json& config) { config.erase("_levelsUnlockCost"); });
    const std::string error = balance::Simulate(options).error;
    EXPECT_NE(error.find("GameConfig.json"), std::string::npos) << error;
    EXPECT_NE(error.find("_levelsUnlockCost"), std::string::npos) << error;
}

TEST_F(SimulatorTest, GoalsJudgeMapPacingAndAdSpacing) {
    balance::Run run;
    run.options.playSeconds = 3600;
    run.gameSceneAt = 2;
    const auto add = [&](Event::Kind kind, double time, int level = 0) {
        Event e;
        e.kind = kind;
        e.time = time;
        e.level = level;
        run.events.push_back(e);
    };
    add(Event::Kind::Part, 1);
    run.firstIncome = 2.5;
    add(Event::Kind::Merge, 60);
    add(Event::Kind::Interstitial, 230); // 3:52 into the session
    add(Event::Kind::Interstitial, 370); // 140 s after the first
    add(Event::Kind::Map, 600, 1);       // 10 min on map 1
    add(Event::Kind::Map, 1500, 2);      // 15 min: 1.5x
    add(Event::Kind::Map, 2000, 3);      // 8:20: 0.56x
    add(Event::Kind::Part, 3500);        // 25 min after the last map: the longest wait

    std::map<std::string, bool> met;
    for (const balance::Goal& g : balance::Goals(run))
        met[g.what] = g.met;
    EXPECT_TRUE(met["first part within 5 s of the game scene"]);
    EXPECT_TRUE(met["first income within 2 s after the first part"]);
    EXPECT_TRUE(met["first merge within 90 s"]);
    EXPECT_TRUE(met["map 2 bought within 15 min"]);
    EXPECT_TRUE(met["map 3 takes 1.3x to 2.5x as long as map 2"]);
    EXPECT_FALSE(met["map 4 takes 1.3x to 2.5x as long as map 3"]);
    EXPECT_FALSE(met["no interstitial in the first 4 min of the session"]);
    EXPECT_FALSE(met["at least 150 s between interstitials"]);
    EXPECT_TRUE(met["at most 24 interstitials in any hour of play"]);
    EXPECT_FALSE(met["no wait over 5 min between purchases in the first hour"]);
    const balance::Wait wait = balance::LongestWait(run, 3600);
    EXPECT_DOUBLE_EQ(wait.seconds, 1500);
    EXPECT_DOUBLE_EQ(wait.from, 2000);

    // Ads every 150 s from 4:00 on: 24 in an hour at most, the 25th starts a new hour.
    std::vector<double> steady;
    for (int i = 0; i < 30; ++i)
        steady.push_back(240.0 + 150.0 * i);
    EXPECT_EQ(balance::BusiestHour(steady).count, 24);
    steady.insert(steady.begin() + 10, 1700.0); // one squeezed in
    const balance::Busiest busiest = balance::BusiestHour(steady);
    EXPECT_EQ(busiest.count, 25);
    EXPECT_DOUBLE_EQ(busiest.from, 240.0);
    EXPECT_EQ(balance::BusiestHour({}).count, 0);

    // A run too short to tell leaves a goal open; one that played past the goal's time without
    // reaching it has missed it.
    for (const double played : {600.0, 1200.0}) {
        balance::Run slow;
        slow.options.playSeconds = played;
        for (const balance::Goal& g : balance::Goals(slow)) {
            if (g.id != "map2" && g.id != "firstMerge")
                continue;
            EXPECT_FALSE(g.met) << g.what;
            EXPECT_FALSE(g.figure) << g.what;
            EXPECT_EQ(g.reached, g.id == "firstMerge" || played > 900)
                << g.what << " after " << played << " s";
        }
    }
}

TEST(BalanceArgumentsTest, ReadsPlayTimesAndRefusesBadOptions) {
    EXPECT_DOUBLE_EQ(balance::ParseDuration("90s"), 90);
    EXPECT_DOUBLE_EQ(balance::ParseDuration("15"), 900);
    EXPECT_DOUBLE_EQ(balance::ParseDuration("1.5h"), 5400);
    for (const char* bad : {"", "m", "-5m", "abc", "5x", "nanm"})
        EXPECT_LT(balance::ParseDuration(bad), 0) << bad;

    const balance::Arguments good =
        balance::ParseArguments({"--strategy", "idle", "--time", "2h", "--seed", "9", "--svg", "p.svg"});
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.options.strategy, balance::Strategy::Idle);
    EXPECT_DOUBLE_EQ(good.options.playSeconds, 7200);
    EXPECT_EQ(good.options.seed, 9u);
    EXPECT_EQ(good.svgPath, "p.svg");

    const std::vector<std::vector<std::string>> refused = {
        {"--strategy", "lazy"}, {"--time", "0"}, {"--time", "25h"}, {"--seed", "-1"},
        {"--seed", "1x"},       {"--svg"},       {"--frobnicate"}};
    for (const auto& args : refused)
        EXPECT_NE(balance::ParseArguments(args).error, "") << args.front();
}

} // namespace
