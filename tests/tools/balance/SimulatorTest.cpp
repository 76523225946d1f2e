#include "tools/balance/Simulator.h"
#include "tools/balance/Arguments.h"
#include "tools/balance/Report.h"
#include "tools/balance/SvgPlot.h"

#include "tests/support/ContentFiles.h"
#include "tests/support/EngineTest.h"

#include "engine/core/WallClock.h"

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
        // One seed for all runs, so that lower bounds such as "more than 3 parts" are tested on
        // the same play each time.
        options.seed = 3;
        return options;
    }

    // A copy of the shipped content with one JSON file edited.
    std::string EditedContent(const std::string& contentPath,
                              const std::function<void(nlohmann::ordered_json&)>& edit) {
        // The folder name is fixed, so a second call in the same test would write over the first
        // copy.
        const std::string folder = TempDir() + "/content";
        testing_support::CopyShippedContent(folder);
        testing_support::EditContentFile(folder, contentPath, edit);
        return folder;
    }

    // Reads one JSON object per line and counts them by event name. A missing file gives an empty
    // map, while a broken line throws and so fails the test.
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
    // Two runs in which nothing happened would be equal too, so the first must show some play
    // before the comparison means anything.
    EXPECT_GT(first.events.size(), 10u);
    EXPECT_EQ(balance::MilestonesTable(first), balance::MilestonesTable(second));
    EXPECT_EQ(balance::SvgPlot(first), balance::SvgPlot(second));
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.earned, second.earned);
}

// What the simulator reports is what the game did: its analytics and its save agree.
TEST_F(SimulatorTest, TheActiveBotsRecordMatchesTheGamesEventsAndSave) {
    balance::Options options = Short(balance::Strategy::Active, 150);
    // A named folder is kept after the run, so the files in it can be read below.
    options.dataDir = TempDir() + "/data";
    const balance::Run run = balance::Simulate(options);
    ASSERT_EQ(run.error, "");

    const auto counts = AnalyticsCounts(options.dataDir);
    // Lower bounds come first: without them the comparisons of parts and merges could pass as 0
    // equal to 0.
    EXPECT_GT(Count(run, Event::Kind::Part), 3);
    EXPECT_GT(Count(run, Event::Kind::Merge), 0);
    // An event that was never logged has no key, and at() would throw on it, so a missing key
    // counts as 0.
    EXPECT_EQ(counts.count("part_purchased") ? counts.at("part_purchased") : 0,
              Count(run, Event::Kind::Part));
    EXPECT_EQ(counts.count("income_upgraded") ? counts.at("income_upgraded") : 0,
              Count(run, Event::Kind::Income));
    EXPECT_EQ(counts.count("parts_merged") ? counts.at("parts_merged") : 0, Count(run, Event::Kind::Merge));

    // The last sample is the state the game saved when the run quit.
    ASSERT_FALSE(run.samples.empty());
    const balance::Sample& last = run.samples.back();
    const Json prefs = Json::parse(std::ifstream(options.dataDir + "/prefs.json"));
    // The store keeps the coins as a JSON string, so the number is turned into text for the
    // comparison.
    EXPECT_EQ(prefs["Coins"].get<std::string>(), std::to_string(last.coins));
    std::ifstream data(options.dataDir + "/data");
    std::string record;
    std::getline(data, record);
    // The save is the first line of the file, and its part levels must agree in order as well as
    // in number.
    EXPECT_EQ(Json::parse(record)["SculptureParts"].get<std::vector<int>>(), last.parts);

    // Purchases are paid for, the first part with the starting coins, and income follows.
    const Event* part = nullptr;
    // `!part` keeps the first match; without it the pointer would end on the last part bought.
    for (const Event& e : run.events)
        if (e.kind == Event::Kind::Part && !part)
            part = &e;
    ASSERT_NE(part, nullptr);
    EXPECT_GT(part->cost, 0u);
    // Strictly later: income at or before the purchase could not have come from that part.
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
        // Only these three kinds are held to the check-in window; other events may fall at any
        // time.
        if (e.kind != Event::Kind::Part && e.kind != Event::Kind::Income && e.kind != Event::Kind::Merge)
            continue;
        ++purchases;
        // Seconds since the last whole minute: a purchase at 185 s gives 5 and passes, one at 95 s
        // gives 35 and fails.
        const double intoMinute = std::fmod(e.time, 60.0);
        EXPECT_LT(intoMinute, 20.0) << "a purchase at " << e.time << " s, between check-ins";
    }
    EXPECT_GT(purchases, 2);
    // Purchases at more than one check-in (0:00, 1:00, … 4:00).
    std::set<int> minutes;
    // A set keeps each minute once: purchases at 3, 12 and 61 s give {0, 1}. Buying only in the
    // first minute would satisfy the window above, so two different minutes are required.
    for (const Event& e : run.events)
        if (e.kind == Event::Kind::Part || e.kind == Event::Kind::Income || e.kind == Event::Kind::Merge)
            minutes.insert(static_cast<int>(e.time / 60.0));
    EXPECT_GE(minutes.size(), 2u);
}

TEST_F(SimulatorTest, ARunRefusesWhatWouldLoseDataOrCannotStart) {
    // A data folder in use is left alone.
    const std::string used = TempDir() + "/used";
    std::filesystem::create_directories(used);
    // One small file is enough to make the folder count as in use.
    std::ofstream(used + "/prefs.json") << "{\"Coins\":5}";
    balance::Options options = Short(balance::Strategy::Active, 10);
    options.dataDir = used;
    EXPECT_NE(balance::Simulate(options).error.find("not empty"), std::string::npos);
    // An error message alone would not prove that nothing was written, so the file is read back
    // and must be unchanged.
    std::ifstream kept(used + "/prefs.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\"Coins\":5}");

    // Bad content is named.
    options.dataDir.clear();
    // The used data folder was cleared from the options first, or the run would be refused for
    // that again and never get as far as the content.
    options.contentDir = EditedContent(
        "Configs/GameConfig", [](nlohmann::ordered_json& config) { config.erase("_levelsUnlockCost"); });
    const std::string error = balance::Simulate(options).error;
    // Both the file and the key must be named, so that whoever edits the content can find the
    // mistake.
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

// The casual bot quits after each session and comes back hours later on the wall clock: the
// welcome-back window pays each gap, and what the bot records is what the game reported.
TEST_F(SimulatorTest, TheCasualBotComesBackAndIsPaidForEachGap) {
    balance::Options options = Short(balance::Strategy::Casual, 0);
    options.days = 1;
    options.sessionSeconds = 90;
    options.dataDir = TempDir() + "/data";
    const balance::Run run = balance::Simulate(options);
    ASSERT_EQ(run.error, "");
    EXPECT_DOUBLE_EQ(run.options.playSeconds, 3 * 90.0);
    ASSERT_EQ(run.visits.size(), 3u);
    std::vector<std::string> launched;
    for (const balance::Visit& v : run.visits)
        launched.push_back(balance::DayAndHour(v.clock));
    EXPECT_EQ(launched, (std::vector<std::string>{"day 1 08:00", "day 1 15:00", "day 1 22:00"}));
    EXPECT_EQ(run.visits[0].collected, 0u) << "a new player has been away from nothing";
    std::vector<Json> collects;
    std::ifstream in(options.dataDir + "/analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        if (const Json event = Json::parse(line); event["event"] == "offline_collected")
            collects.push_back(event["properties"]);
    ASSERT_EQ(collects.size(), 2u);
    for (std::size_t i = 1; i < 3; ++i) {
        const balance::Visit& v = run.visits[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(v.start, run.visits[i - 1].end, 1e-9);
        EXPECT_NEAR(v.end - v.start, 90.0, 0.1);
        // Seven hours less the last session and the loading screen.
        EXPECT_NEAR(static_cast<double>(v.away), 7 * 3600 - 90, 10);
        EXPECT_GT(v.collected, 0u);
        EXPECT_EQ(collects[i - 1]["amount"], std::to_string(v.collected));
        EXPECT_EQ(collects[i - 1]["doubled"], v.doubled ? 1 : 0);
    }
    const std::string table = balance::MilestonesTable(run);
    EXPECT_NE(table.find("day 1 15:00"), std::string::npos) << table;
    EXPECT_NE(table.find("goals of a casual player"), std::string::npos) << table;
    EXPECT_EQ(table.find("interstitial 1"), std::string::npos) << "counted, not listed";
    EXPECT_NE(balance::SvgPlot(run).find("day 1"), std::string::npos);
}

// What the window pays for a stretch away never passes what the same sculpture earns when the
// game stays open that long and nobody taps, on a ring map and on a medusa map.
TEST_F(SimulatorTest, OfflineEarningsStayBelowWhatTheIdleSculptureEarns) {
    for (const double played : {180.0, 13 * 60.0}) {
        SCOPED_TRACE(played);
        balance::Options grow = Short(balance::Strategy::Active, played);
        grow.dataDir = TempDir() + "/grown-" + std::to_string(static_cast<int>(played));
        ASSERT_EQ(balance::Simulate(grow).error, "");

        balance::Options open = Short(balance::Strategy::Idle, 600);
        open.startFrom = grow.dataDir;
        open.buy = false;
        const balance::Run idle = balance::Simulate(open);
        ASSERT_EQ(idle.error, "");
        ASSERT_EQ(idle.visits.at(0).collected, 0u) << "no time passed since the save";
        const double perSecondOpen = static_cast<double>(idle.earned) / 600.0;

        balance::Options away = open;
        away.playSeconds = 5;
        std::ifstream prefs(grow.dataDir + "/prefs.json");
        const auto stamp = engine::WallClock::ParseUtc(Json::parse(prefs)["LastSaveTime"].get<std::string>());
        ASSERT_TRUE(stamp);
        away.launchAt = *stamp + std::chrono::seconds(600);
        const balance::Run back = balance::Simulate(away);
        ASSERT_EQ(back.error, "");
        const balance::Visit& visit = back.visits.at(0);
        ASSERT_GT(visit.collected, 0u);
        const double perSecondAway = static_cast<double>(visit.collected) / static_cast<double>(visit.away);
        RecordProperty("open " + std::to_string(played), std::to_string(perSecondOpen));
        RecordProperty("away " + std::to_string(played), std::to_string(perSecondAway));
        EXPECT_LE(perSecondAway, perSecondOpen);
        EXPECT_GT(perSecondAway, 0.0);
    }
}

TEST_F(SimulatorTest, CasualGoalsJudgeTheDaysOfTheSecondAndTheLastMap) {
    struct Case {
        const char* what;
        double map2Clock, lastMapClock; // seconds since midnight of day 1; < 0: not bought
        double lastSession;
        bool map2Met, lastMet, lastReached;
    } cases[] = {
        {"on time", 15 * 3600.0, 4 * 86400.0 + 8 * 3600.0, 9 * 86400.0, true, true, true},
        {"map 2 on day 2", 86400.0 + 8 * 3600.0, 4 * 86400.0, 9 * 86400.0, false, true, true},
        {"the last map too soon", 15 * 3600.0, 86400.0 + 22 * 3600.0, 9 * 86400.0, true, false, true},
        {"the last map too late", 15 * 3600.0, 10 * 86400.0 + 8 * 3600.0, 11 * 86400.0, true, false, true},
        {"not yet, day 5", 15 * 3600.0, -1, 4 * 86400.0, true, false, false},
        {"never, by day 10", 15 * 3600.0, -1, 9 * 86400.0 + 22 * 3600.0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        balance::Run run;
        run.options.strategy = balance::Strategy::Casual;
        run.mapCount = 6;
        // One play second a day keeps the arithmetic plain: play time t is day t's 00:00.
        for (int day = 0; day <= static_cast<int>(c.lastSession / 86400.0); ++day)
            run.visits.push_back({day + 1, day * 86400.0, static_cast<double>(day), day + 1.0});
        const auto buy = [&](int map, double clock) {
            Event e;
            e.kind = Event::Kind::Map;
            e.level = map - 1;
            const int day = static_cast<int>(clock / 86400.0);
            e.time = day + (clock - day * 86400.0) / 86400.0;
            run.events.push_back(e);
        };
        buy(2, c.map2Clock);
        if (c.lastMapClock >= 0)
            buy(6, c.lastMapClock);
        std::map<std::string, balance::Goal> goals;
        for (const balance::Goal& g : balance::Goals(run))
            goals[g.id] = g;
        EXPECT_EQ(goals["casualMap2"].met, c.map2Met);
        EXPECT_EQ(goals["casualLastMap"].met, c.lastMet);
        EXPECT_EQ(goals["casualLastMap"].reached, c.lastReached);
    }
}

// Maps bought minutes apart have their names on lines of their own; a map bought long after
// goes back to the first line.
TEST(BalanceSvgTest, NamesOfMapsBoughtCloseTogetherDoNotOverlap) {
    balance::Run run;
    run.options.playSeconds = 4 * 3600;
    for (const auto& [time, map] : {std::pair{600.0, 1}, {660.0, 2}, {700.0, 3}, {9000.0, 4}}) {
        Event e;
        e.kind = Event::Kind::Map;
        e.time = time;
        e.level = map;
        run.events.push_back(e);
    }
    const std::string svg = balance::SvgPlot(run);
    const auto baseline = [&](int map) {
        const std::string name = ">map " + std::to_string(map + 1) + "<";
        const std::size_t at = svg.find(name);
        EXPECT_NE(at, std::string::npos) << name;
        const std::size_t y = svg.rfind(" y=\"", at);
        return std::stod(svg.substr(y + 4));
    };
    EXPECT_LT(baseline(1), baseline(2));
    EXPECT_LT(baseline(2), baseline(3));
    EXPECT_EQ(baseline(4), baseline(1));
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

    const balance::Arguments casual = balance::ParseArguments(
        {"--strategy", "casual", "--days", "4", "--sessions", "5", "--session", "12m"});
    EXPECT_EQ(casual.error, "");
    EXPECT_EQ(casual.options.strategy, balance::Strategy::Casual);
    EXPECT_EQ(casual.options.days, 4);
    EXPECT_EQ(casual.options.sessionsPerDay, 5);
    EXPECT_DOUBLE_EQ(casual.options.sessionSeconds, 720);
    const balance::Arguments defaults = balance::ParseArguments({"--strategy", "casual"});
    EXPECT_EQ(defaults.options.days, 10);
    EXPECT_EQ(defaults.options.sessionsPerDay, 3);
    EXPECT_DOUBLE_EQ(defaults.options.sessionSeconds, 480);

    const std::vector<std::vector<std::string>> refused = {{"--strategy", "lazy"},
                                                           {"--time", "0"},
                                                           {"--time", "25h"},
                                                           {"--seed", "-1"},
                                                           {"--seed", "1x"},
                                                           {"--svg"},
                                                           {"--frobnicate"},
                                                           {"--days", "0"},
                                                           {"--days", "61"},
                                                           {"--sessions", "25"},
                                                           {"--session", "0"},
                                                           {"--sessions", "3", "--session", "7h"},
                                                           {"--sessions", "1", "--session", "10h"}};
    for (const auto& args : refused)
        EXPECT_NE(balance::ParseArguments(args).error, "") << args.front();
}

} // namespace
