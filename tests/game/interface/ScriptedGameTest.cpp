// The interface through the executable, as automation drives it: a script of taps, clicks and
// waits on the virtual clock, and the state dump it prints.
#include "engine/files/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Json = nlohmann::json;

namespace {

// The result of one run: the exit status, one parsed entry for each `dump` in the script, and
// everything written to the error stream. A status of -1 means that the process could not be
// started or did not exit by itself.
struct GameRun {
    int status = -1;
    std::vector<Json> dumps;
    std::string errors;
};

// Gives each test a folder of its own with a copy of the shipped content and an empty data folder.
// Edit, QuickAds, DebugStart and Prefs change that copy, so they come before Play. Two Play calls
// in one test share the data folder, so the second run continues from the save of the first.
class ScriptedGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests that run in parallel processes
        // out of each other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("sculpture-scripted-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left behind by an aborted run with the same name would otherwise mix its save
        // into this test.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::copy(SCULPTURE_SOURCE_CONTENT_DIR, root_ / "content",
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Rewrites a JSON file of the test's content folder, by content path.
    void Edit(const std::string& contentPath, const std::function<void(Json&)>& edit) {
        // The path is given without its extension: "Configs/GameConfig" becomes
        // content/Configs/GameConfig.json. The file has to exist, as its text is used unchecked.
        const std::string file = (root_ / "content" / (contentPath + ".json")).string();
        Json json = Json::parse(*engine::Files::ReadAllText(file));
        edit(json);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the game can read it.
        std::ofstream(file) << json.dump(2);
    }
    // A debug start with plenty of coins on level `level`.
    void DebugStart(std::uint64_t coins, int level = 0) {
        Edit("Configs/GameConfig", [&](Json& j) {
            j["_debug"] = true;
            j["_money"] = coins;
            j["_level"] = level;
        });
    }
    // Ads that come quickly and never fail: the first interstitial is on screen about ten
    // seconds into the game.
    void QuickAds() {
        Edit("OrvikSDK/Settings", [](Json& j) {
            j["SoftInterval"] = 4.0;
            j["InterstitialInterval"] = 4.0;
        });
        Edit("AdNetwork", [](Json& j) {
            // A fill rate of 1 and a fail rate of 0 take chance out of the ads, so that the
            // scripts can rely on fixed waits.
            j["fillRate"] = 1.0;
            j["displayFailRate"] = 0.0;
            j["adLength"] = 2.0;
        });
    }
    // Replaces the whole preferences file, so keys left out here fall back to the game's defaults.
    void Prefs(const Json& prefs) { std::ofstream(root_ / "data" / "prefs.json") << prefs.dump(); }

    // Runs the game headless with the script, once the game scene has run about a second (it
    // starts between 2 and 2.6 s into the run); on a first start the consent prompt is agreed
    // to first.
    GameRun Play(const std::string& script, bool firstStart = true) {
        const std::string scriptFile = (root_ / "script.txt").string();
        // The opening takes 3.5 s on a first start and 3.25 s later, so the waits in a test's
        // script count from there. The closing quit ends the process, without which the reading
        // loop below would not finish.
        std::ofstream(scriptFile) << (firstStart ? "wait 1\nclick ConsentContinue\nwait 2.5\n"
                                                 : "wait 3.25\n")
                                  << script << "\nquit\n";
        const std::string errFile = (root_ / "err.txt").string();
        // The quotes keep paths with spaces in one piece. Errors go to a file of their own,
        // because every line of the normal output is parsed as JSON.
        const std::string command = std::string("'") + SCULPTURE_EXECUTABLE + "' --headless --data-dir '" +
                                    (root_ / "data").string() + "' --content '" +
                                    (root_ / "content").string() + "' --script '" + scriptFile + "' 2>'" +
                                    errFile + "'";
        GameRun run;
        FILE* out = ::popen(command.c_str(), "r");
        if (!out)
            return run;
        std::string line;
        char buffer[4096];
        // fgets delivers at most 4095 characters at a time, so a long dump arrives in pieces that
        // are joined until the newline. A line of 10000 characters comes as 4095, 4095 and 1810.
        while (std::fgets(buffer, sizeof buffer, out)) {
            line += buffer;
            if (!line.empty() && line.back() == '\n') {
                // Text that is not JSON makes the parser throw, which fails the test at once.
                run.dumps.push_back(Json::parse(line));
                line.clear();
            }
        }
        // Waits for the process to end, so the error file read below is complete. A process
        // stopped by a signal has no exit code and is reported as -1.
        const int status = ::pclose(out);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.errors = engine::Files::ReadAllText(errFile).value_or("");
        return run;
    }
    // The analytics events the run reported, by name, in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        // Each line of the log is one JSON object. If the file is missing, the loop does not run
        // and the list is empty.
        std::ifstream in(root_ / "data" / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            names.push_back(Json::parse(line)["event"]);
        return names;
    }

    // Returns a reference into the dump, so the dump has to outlive it. The keys must exist, since
    // a lookup in a const object cannot add them.
    static const Json& Upgrade(const Json& dump, const char* type) { return dump["ui"]["upgrades"][type]; }
    static std::vector<std::string> Hints(const Json& dump) { return dump["ui"]["hints"]; }

    std::filesystem::path root_;
};

TEST_F(ScriptedGame, AFirstStartPointsAtThePartAndTheFirstPurchaseSpendsItsPrice) {
    const GameRun run = Play("dump\nclick BuyParts\nframes 1\ndump");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 2u);
    const Json& before = run.dumps[0];
    EXPECT_EQ(before["scene"], "Game");
    EXPECT_THAT(Hints(before), ElementsAre("Parts"));
    // The expected price is taken from the starting balance, so the test holds for any price in
    // the content as long as the first start grants exactly enough for one part.
    const std::uint64_t price = before["coins"][0];
    EXPECT_GT(price, 0u);
    EXPECT_EQ(Upgrade(before, "Parts")["cost"], "$" + std::to_string(price));
    EXPECT_EQ(before["ui"]["money"], std::to_string(price));
    EXPECT_EQ(Upgrade(before, "Parts")["buy"], true);

    const Json& after = run.dumps[1];
    // A single frame after the purchase is too short for income to arrive, so the balance can be
    // compared with exactly zero.
    EXPECT_EQ(after["coins"][0], 0u);
    EXPECT_THAT(Hints(after), IsEmpty());
    EXPECT_EQ(Upgrade(after, "Parts")["level"], "Lvl 2");
    EXPECT_EQ(after["tutorStep"], 2);
}

TEST_F(ScriptedGame, IncomeWaitsForTheFirstPartAndMergeFollowsTheSculpture) {
    DebugStart(1'000'000);
    // The shipped rings merge two at a time.
    const GameRun run = Play("dump\nclick BuyParts\nframes 1\ndump\nclick BuyParts\nwait 1\ndump\n"
                             "click BuyMerge\nwait 4\ndump");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 4u);
    EXPECT_EQ(Upgrade(run.dumps[0], "Income")["buy"], false) << "a million coins, but no part yet";
    EXPECT_EQ(Upgrade(run.dumps[1], "Income")["buy"], true);
    for (const Json& dump : run.dumps)
        EXPECT_EQ(Upgrade(dump, "Merge")["buy"], dump["sculpture"]["canMerge"]) << dump.dump();
    EXPECT_EQ(run.dumps[1]["sculpture"]["canMerge"], false) << "one part";
    EXPECT_EQ(run.dumps[2]["sculpture"]["canMerge"], true) << "two level-1 parts";
    EXPECT_EQ(run.dumps[3]["sculpture"]["parts"], Json::parse("[2]"));
    EXPECT_EQ(Upgrade(run.dumps[3], "Merge")["level"], "Lvl 2");
    EXPECT_THAT(Events(), ElementsAre("part_purchased", "part_purchased", "parts_merged"));
}

TEST_F(ScriptedGame, AFullSculptureShowsMaxAndPricesPastTheTableKeepTheLast) {
    DebugStart(1'000'000);
    // Two prices for three purchases: the first part costs 5, the second 7, and the third is past
    // the table and costs 7 again.
    Edit("Configs/RingsSculptureData", [](Json& j) { j["UpgradeCostPart"] = Json::parse("[5, 7]"); });
    // The limit of three is reached by the third purchase, so the card changes from a price to MAX
    // within this script.
    Edit("Sculptures/Rings_0", [](Json& j) { j["_maxPartsCount"] = 3; });
    const GameRun run = Play("click BuyParts\nframes 1\ndump\nclick BuyParts\nframes 1\ndump\n"
                             "click BuyParts\nwait 2\ndump\nclick BuyParts\nframes 1\ndump");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 4u);
    EXPECT_EQ(Upgrade(run.dumps[0], "Parts")["cost"], "$7");
    EXPECT_EQ(Upgrade(run.dumps[1], "Parts")["cost"], "$7") << "level 3 is past the table";
    const Json& full = Upgrade(run.dumps[2], "Parts");
    EXPECT_EQ(full["cost"], "MAX");
    EXPECT_EQ(full["buy"], false);
    EXPECT_EQ(full["reward"], false);
    EXPECT_EQ(run.dumps[3]["sculpture"]["parts"].size(), 3u) << "a click on the full card does nothing";
    // Not an equality, because income can still arrive between the two dumps; the balance just
    // must not fall.
    EXPECT_GE(run.dumps[3]["coins"][0], run.dumps[2]["coins"][0]);
}

TEST_F(ScriptedGame, TheRewardButtonOffersAShortPurchaseForAVideoThatCostsNothing) {
    QuickAds();
    const GameRun run = Play("wait 10.5\ndump\nclick AdClose\nwait 2\ndump\nclick BuyParts\nwait 1.2\ndump\n"
                             "click RewardParts\nwait 2.5\ndump\nclick AdClose\nframes 2\ndump");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 5u);
    EXPECT_EQ(run.dumps[0]["ads"]["onScreen"], "interstitial");
    const Json& enough = run.dumps[1];
    EXPECT_EQ(enough["ads"]["firstInterShown"], true);
    EXPECT_EQ(Upgrade(enough, "Parts")["reward"], false) << "the coins cover the price";
    const Json& shortOf = run.dumps[2];
    EXPECT_EQ(Upgrade(shortOf, "Parts")["buy"], false);
    EXPECT_EQ(Upgrade(shortOf, "Parts")["reward"], true);
    EXPECT_EQ(Upgrade(shortOf, "Parts")["rewardInteractable"], true);
    EXPECT_EQ(run.dumps[3]["ads"]["onScreen"], "rewarded");
    EXPECT_EQ(run.dumps[3]["sculpture"]["parts"].size(), 1u)
        << "watched to its end, the video grants its part only once the player closes it";
    const Json& rewarded = run.dumps[4];
    EXPECT_EQ(Upgrade(rewarded, "Parts")["level"], "Lvl 3");
    EXPECT_EQ(rewarded["sculpture"]["parts"].size(), 2u);
    EXPECT_GE(rewarded["coins"][0], shortOf["coins"][0]) << "the rewarded part costs nothing";
    std::vector<std::string> purchases;
    for (const std::string& e : Events())
        if (e == "part_purchased")
            purchases.push_back(e);
    EXPECT_EQ(purchases.size(), 1u) << "only the part bought with coins is reported";
}

TEST_F(ScriptedGame, TheNextMapOneCoinShortBecomesUsableWithTheNextIncome) {
    // One income upgrade passes the threshold; the balance then lacks one coin of the price.
    const Json rings = Json::parse(
        *engine::Files::ReadAllText(SCULPTURE_SOURCE_CONTENT_DIR "/Configs/RingsSculptureData.json"));
    // Read from the shipped content, so the balance computed below follows any change to these
    // prices.
    const std::uint64_t part = rings["UpgradeCostPart"][0], income = rings["UpgradeCostIncome"][0];
    const std::uint64_t price = 1000;
    Edit("Configs/GameConfig", [&](Json& j) {
        j["_incomeLevelForNextMap"] = 1;
        j["_levelsUnlockCost"][0] = price;
    });
    // After both purchases price - 1 coins are left. With a part at 5 and income at 10, the start
    // is 1014 coins and 999 remain for a price of 1000.
    DebugStart(part + income + price - 1);
    // Both purchases and the second dump follow each other without a wait, so no income can blur
    // the exact balance. The 5 s after it are there to let income in.
    const GameRun run =
        Play("dump\nclick BuyParts\nclick BuyIncome\ndump\nwait 5\ndump\nclick NextMap\nframes 1\ndump");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 4u);
    EXPECT_EQ(run.dumps[0]["ui"]["nextMap"]["active"], false);
    const Json& shown = run.dumps[1]["ui"]["nextMap"];
    ASSERT_EQ(shown["active"], true);
    EXPECT_EQ(shown["price"], "$1K");
    EXPECT_EQ(run.dumps[1]["coins"][0], price - 1);
    EXPECT_EQ(shown["interactable"], false);
    EXPECT_EQ(run.dumps[2]["ui"]["nextMap"]["interactable"], true) << "the income brought the balance up";
    const Json& moved = run.dumps[3];
    // Levels count from zero, so this is the second map.
    EXPECT_EQ(moved["level"], 1);
    EXPECT_EQ(moved["ui"]["nextMap"]["active"], false) << "hidden by the click, not shown again yet";
    EXPECT_EQ(moved["ui"]["prevMap"]["active"], true);
    EXPECT_EQ(moved["ui"]["labels"], 0) << "the labels of the old level went back at once";
}

TEST_F(ScriptedGame, TheLastLevelsNextMapIsNeverUsable) {
    // Counts the level files instead of fixing a number, so the test still finds the last level
    // when levels are added.
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "content" / "Levels"))
        levels += entry.path().extension() == ".json" ? 1 : 0;
    const int last = levels - 1;
    // With a single level there would be no previous map to check.
    ASSERT_GE(last, 1);
    // A threshold of 0 shows the button without an upgrade, and the balance below pays any price,
    // so being on the last level is the reason left for it to stay disabled.
    Edit("Configs/GameConfig", [](Json& j) { j["_incomeLevelForNextMap"] = 0; });
    DebugStart(1'000'000'000'000, last);
    const GameRun run = Play("dump\nwait 2\ndump");
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const Json& dump : run.dumps) {
        EXPECT_EQ(dump["level"], last);
        EXPECT_EQ(dump["ui"]["nextMap"]["active"], true);
        EXPECT_EQ(dump["ui"]["nextMap"]["interactable"], false);
        EXPECT_EQ(dump["ui"]["prevMap"]["interactable"], true);
    }
}

TEST_F(ScriptedGame, AFinishedTutorialShowsOnlyTheTapHintAfterFiveSeconds) {
    // A stored step of 3 marks the tutorial as finished, so its purchase hints stay away and only
    // the tap hint can appear.
    Prefs({{"TutorStep", 3}, {"GameStarted", 1}});
    DebugStart(1000);
    // The dumps at 3.3 s and 4.3 s lie on either side of the moment when the hint appears, so
    // moving either wait can make the test miss it.
    const GameRun run = Play("wait 3.3\ndump\nwait 1\ndump\nclick BuyParts\nframes 1\ndump");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_THAT(Hints(run.dumps[0]), IsEmpty()) << "at most 4.6 s into the game";
    EXPECT_THAT(Hints(run.dumps[1]), ElementsAre("Acceleration"));
    EXPECT_THAT(Hints(run.dumps[2]), ElementsAre("Acceleration")) << "a purchase is not a tap";

    // The tap needs a place on the sculpture, and the first run reports one in screen coordinates.
    // The second run uses it with whole pixels.
    const std::vector<double> point = run.dumps[2]["sculpture"]["screenPoint"];
    const GameRun tapped = Play("wait 4.3\ntap " + std::to_string(static_cast<int>(point[0])) + " " +
                                    std::to_string(static_cast<int>(point[1])) + "\nframes 1\ndump",
                                false);
    // The second run goes on with the same data folder, where the consent was already given, so
    // Play is told to skip that click.
    ASSERT_EQ(tapped.status, 0) << tapped.errors;
    EXPECT_THAT(Hints(tapped.dumps.back()), IsEmpty()) << "the first acceleration hides it";
}

TEST_F(ScriptedGame, TheSettingsPanelOpensClosesAndSwitchesTheSound) {
    // The settings button is pressed three times, so the panel is open, closed and open again when
    // the run ends. That makes the last check below meaningful: the open state is not carried into
    // the next run.
    const GameRun run =
        Play("click SettingsButton\nclick SoundButton\nclick VibroButton\nclick PrivacyButton\n"
             "click SettingsButton\nclick SettingsButton\nquit");
    EXPECT_EQ(run.status, 0) << run.errors;
    const Json prefs = Json::parse(*engine::Files::ReadAllText((root_ / "data" / "prefs.json").string()));
    // The preferences store the switches as numbers, so off is 0 and not false.
    EXPECT_EQ(prefs["SoundEnabled"], 0);
    EXPECT_EQ(prefs["VibroEnabled"], 0);
    const GameRun closed = Play("click SoundButton", false);
    // The sound button is out of reach while the panel is closed, and such a click ends the run
    // with status 3. Clicking a card that is merely disabled lets the script go on, as the full
    // sculpture's test shows.
    EXPECT_EQ(closed.status, 3) << "the panel starts closed";
}

} // namespace
