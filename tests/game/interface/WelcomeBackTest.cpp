// Coming back to the game: the welcome-back window, what it pays, and what a run that ends at
// any moment leaves for the next one. Each run is the app from its loading scene, with the wall
// clock set, so that two runs on one data folder can be hours apart.
#include "game/interface/WelcomeBack.h"
#include "content/builders/ConfigAssets.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Automation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WallClock.h"
#include "engine/files/Files.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/economy/OfflineEarnings.h"
#include "game/foundation/Saves.h"
#include "game/sculptures/SculptureCore.h"
#include "game/services/OrvikSDKSettings.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/GameSceneTest.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <fstream>

namespace {

using engine::WallClock;
using engine::ads::AdKind;
using engine::ads::AdNetwork;
using Tovalin::Saves::Saves;
using namespace std::chrono_literals;

const WallClock::TimePoint kMorning = *WallClock::ParseUtc("2027-01-03T08:00:00Z");

class WelcomeBackScene : public testing_support::GameSceneTest {
protected:
    void TearDown() override {
        GameSceneTest::TearDown();
        OrvikSDK::OrvikSDKSettings::Uninstall();
    }

    // Content whose ads always fill and display, so that videos are there when a test wants.
    std::string Content(const std::function<void(Json&)>& offline = {}) {
        const std::string folder = CopyContent();
        EditContent(folder, "AdNetwork", [](Json& j) {
            j["fillRate"] = 1.0;
            j["displayFailRate"] = 0.0;
        });
        if (offline)
            EditContent(folder, "Configs/Offline", offline);
        return folder;
    }

    // The first run of a player who agreed to the consent prompt, at `now`; it buys `parts`
    // parts and plays on for a few seconds.
    void FirstRun(const std::string& content, WallClock::TimePoint now, int parts = 1) {
        LaunchApp(content, [now] {
            engine::PlayerPrefs::SetInt("GDPR", 1);
            WallClock::StartAt(now);
        });
        UntilGame();
        for (int i = 0; i < parts; ++i) {
            Click("BuyParts");
            Seconds(1.0f);
        }
        Seconds(3.0f);
    }
    // The next run, started at `now`: after a quit (which saves), or after a kill.
    void NextRun(WallClock::TimePoint now, bool killed = false) {
        const auto at = [now] { WallClock::StartAt(now); };
        killed ? KillAndRestartGame(at) : RestartGame(at);
        UntilGame();
    }
    void UntilGame() {
        for (int i = 0; i < 60 * 30 && engine::SceneManager::GetActiveScene().name != "Game"; ++i)
            Seconds(1.0f / 60.0f);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
        Seconds(0.1f); // its scene-start steps, and the welcome-back window's decision
    }
    void Click(const char* name) {
        const auto point = engine::Automation::LocateUi(name);
        ASSERT_TRUE(point) << name << " is not on screen";
        Tap(*point);
    }

    static std::uint64_t Coins() { return Saves::CoinsOnLevel(); }
    static Json Welcome(const Json& dump) { return dump["welcome"]; }
    // What the sculpture on screen earns away in `seconds` under the content's settings.
    std::uint64_t Expected(std::int64_t seconds) const {
        const OfflineConfigSO& config = content::ConfigAssets::Offline();
        return OfflineEarnings::Pay(Sculpture()->IncomePerSecAtRest(), config.rate, seconds);
    }
    std::int64_t CapSeconds() const {
        return static_cast<std::int64_t>(content::ConfigAssets::Offline().capHours * 3600.0f);
    }
    // The offline collects the analytics file holds.
    std::vector<Json> Collects() {
        std::vector<Json> found;
        std::ifstream in(DataDir() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const Json event = Json::parse(line);
            if (event["event"] == "offline_collected")
                found.push_back(event["properties"]);
        }
        return found;
    }
    // The preference store on disk, once the saves asked for are written.
    Json StoredPrefs() {
        engine::PlayerPrefs::WaitForSaves();
        std::ifstream in(DataDir() + "/prefs.json");
        return Json::parse(in);
    }
};

// Eight hours and twelve minutes away: the panel tells the time and the capped earnings, holds
// the hints and the interstitial timer, and Collect pays once, saves and reports it.
TEST_F(WelcomeBackScene, AnAbsencePaysTheRestingIncomeOnceThroughTheWindow) {
    FirstRun(Content(), kMorning);
    NextRun(kMorning + 8h + 12min);
    const Json open = Dump();
    ASSERT_TRUE(Welcome(open)["visible"].get<bool>());
    const std::uint64_t amount = Expected(CapSeconds());
    EXPECT_GT(amount, 0u);
    EXPECT_EQ(Welcome(open)["amount"].get<std::uint64_t>(), amount);
    // From the first run's last save to the game scene of this one.
    const std::int64_t away = Welcome(open)["away"];
    EXPECT_NEAR(static_cast<double>(away), (8 * 60 + 12) * 60, 10);
    EXPECT_EQ(WelcomeBack::Instance()->_awayLabel->text, "You were away " + OfflineEarnings::AwayText(away));

    const double timer = open["ads"]["interstitialTimer"];
    Seconds(10.0f);
    const Json waiting = Dump();
    EXPECT_THAT(waiting["ui"]["hints"], testing::IsEmpty()) << "the tap hint is due 5 s in";
    EXPECT_EQ(waiting["ads"]["interstitialTimer"].get<double>(), timer);
    EXPECT_TRUE(Welcome(waiting)["visible"].get<bool>());

    const std::uint64_t before = Coins();
    Click("WelcomeCollect");
    const Json collected = Dump();
    EXPECT_FALSE(Welcome(collected)["visible"].get<bool>());
    EXPECT_GE(Coins(), before + amount);
    EXPECT_LT(Coins(), before + amount + Sculpture()->IncomePerSecAtRest());
    EXPECT_EQ(StoredPrefs()["OfflineEarnings"], "0") << "saved at once";
    EXPECT_EQ(StoredPrefs()[Saves::CoinsKey(0)], std::to_string(Coins()));
    const std::vector<Json> reports = Collects();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["amount"], std::to_string(amount));
    EXPECT_EQ(reports[0]["doubled"], 0);
    EXPECT_EQ(reports[0]["away"], away);
    Seconds(0.5f);
    EXPECT_THAT(Dump()["ui"]["hints"], testing::ElementsAre("Acceleration"));
    EXPECT_LT(Dump()["ads"]["interstitialTimer"].get<double>(), timer);

    // A minute later is not an absence.
    NextRun(kMorning + 8h + 13min);
    EXPECT_FALSE(Welcome(Dump())["visible"].get<bool>());
}

// What the window pays depends on how long the player was away, and on nothing else.
TEST_F(WelcomeBackScene, OnlyATrueAbsenceWithinTheCapPays) {
    const std::string content = Content();
    struct Case {
        const char* what;
        std::chrono::seconds later;
        bool pays;
        const char* warning;
    } cases[] = {
        {"below minAway", 4min, false, nullptr},
        {"an hour", 1h, true, nullptr},
        {"two days, capped", 48h, true, nullptr},
        {"the clock went back", -2h, false, "the clock went back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetGame();
        FirstRun(content, kMorning);
        const std::uint64_t saved = Coins();
        log.clear();
        NextRun(kMorning + c.later);
        const Json welcome = Welcome(Dump());
        EXPECT_EQ(welcome["visible"].get<bool>(), c.pays);
        if (c.pays) {
            const std::int64_t away = welcome["away"];
            EXPECT_NEAR(static_cast<double>(away), static_cast<double>(c.later.count()), 10);
            EXPECT_EQ(welcome["amount"].get<std::uint64_t>(), Expected(std::min(away, CapSeconds())));
        } else {
            EXPECT_LT(Coins(), saved + 10 * Sculpture()->IncomePerSecAtRest()) << "nothing paid";
        }
        if (c.warning) {
            EXPECT_TRUE(LogContains(c.warning));
        }
    }
}

TEST_F(WelcomeBackScene, ADamagedStampPaysNothingAndSaysSo) {
    const std::string content = Content();
    FirstRun(content, kMorning);
    engine::Engine::Quit();
    Json prefs = StoredPrefs();
    prefs["LastSaveTime"] = "yesterday";
    std::ofstream(DataDir() + "/prefs.json") << prefs.dump();
    NextRun(kMorning + 5h, true);
    EXPECT_FALSE(Welcome(Dump())["visible"].get<bool>());
    EXPECT_TRUE(LogContains("\"yesterday\" cannot be read"));
}

TEST_F(WelcomeBackScene, SwitchedOffTheGameIsAsWithoutIt) {
    const std::string content = Content([](Json& j) { j["enabled"] = false; });
    FirstRun(content, kMorning);
    NextRun(kMorning + 8h);
    EXPECT_FALSE(Welcome(Dump())["visible"].get<bool>());
    EXPECT_FALSE(engine::Automation::LocateUi("WelcomeCollect"));
    Seconds(5.5f);
    EXPECT_THAT(Dump()["ui"]["hints"], testing::ElementsAre("Acceleration"));
    EXPECT_TRUE(Collects().empty());
}

// A run can end at any moment between the save and the collect: the coins are paid once, at
// the next start when they were not collected, never again after the collect's save.
TEST_F(WelcomeBackScene, AKillBeforeTheCollectPaysAtTheNextStartAndAfterItNever) {
    FirstRun(Content(), kMorning);
    NextRun(kMorning + 8h);
    const std::uint64_t owed = Welcome(Dump())["amount"];
    ASSERT_GT(owed, 0u);
    const std::uint64_t coinsOnDisk = std::stoull(StoredPrefs()[Saves::CoinsKey(0)].get<std::string>());

    // Killed with the window up, after a save (the app was paused): the debt is on disk.
    engine::Engine::PostPause(true);
    Seconds(0.1f);
    EXPECT_EQ(StoredPrefs()["OfflineEarnings"], std::to_string(owed));
    NextRun(kMorning + 8h + 1min, true);
    EXPECT_EQ(Welcome(Dump())["amount"].get<std::uint64_t>(), owed) << "a minute adds nothing";

    // Killed with the window up and no save since the start: the old stamp is still on disk.
    NextRun(kMorning + 8h + 2min, true);
    EXPECT_EQ(Welcome(Dump())["amount"].get<std::uint64_t>(), owed);

    // Killed after the collect, before its save reached the disk (the disk refused it): the
    // disk holds the debt and the coins without it, and the next start pays it, once.
    {
        testing_support::FaultyDisk full;
        full.FailWrites(ENOSPC);
        Click("WelcomeCollect");
        EXPECT_FALSE(Welcome(Dump())["visible"].get<bool>());
    }
    EXPECT_EQ(StoredPrefs()["OfflineEarnings"], std::to_string(owed));
    NextRun(kMorning + 8h + 3min, true);
    EXPECT_EQ(Welcome(Dump())["amount"].get<std::uint64_t>(), owed);

    const std::uint64_t before = Coins();
    EXPECT_LT(before, coinsOnDisk + owed) << "the failed collect paid nothing that lasted";
    Click("WelcomeCollect");
    EXPECT_GE(Coins(), before + owed);
    const std::uint64_t afterCollect = Coins();
    // Killed once the collect's save is on disk: nothing is paid again.
    engine::PlayerPrefs::WaitForSaves();
    NextRun(kMorning + 8h + 4min, true);
    EXPECT_FALSE(Welcome(Dump())["visible"].get<bool>());
    EXPECT_GE(Coins(), afterCollect);
    EXPECT_LT(Coins(), afterCollect + owed);
}

// The video doubles the coins when it was watched; when it could not be shown or was not there
// at all, the coins are paid once; never nothing, never twice.
TEST_F(WelcomeBackScene, TheVideoPaysTwiceWhenWatchedAndOnceOtherwise) {
    struct Case {
        const char* what;
        double fillRate;
        bool failToDisplay;
        bool doubled;
    } cases[] = {
        {"watched", 1.0, false, true},
        {"failed to display", 1.0, true, false},
        {"refused, none ready", 0.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetGame();
        const std::string content = Content();
        EditContent(content, "AdNetwork", [&](Json& j) { j["fillRate"] = c.fillRate; });
        FirstRun(content, kMorning);
        NextRun(kMorning + 6h);
        Seconds(3.0f); // the video loads
        const Json open = Dump();
        const std::uint64_t owed = Welcome(open)["amount"];
        ASSERT_GT(owed, 0u);
        EXPECT_EQ(Welcome(open)["double"].get<bool>(), c.fillRate > 0);
        const std::uint64_t before = Coins();
        if (c.failToDisplay)
            AdNetwork::ScriptDisplays(AdKind::Rewarded, {204});
        if (c.fillRate > 0)
            Click("WelcomeDouble");
        else
            WelcomeBack::Instance()->Double(); // what the button does, had it been there
        if (AdNetwork::AdOnScreen()) {
            EXPECT_TRUE(Welcome(Dump())["visible"].get<bool>()) << "not paid before the video ends";
            EXPECT_LT(Coins(), before + owed);
            Seconds(static_cast<float>(AdNetwork::config().adLength) + 0.1f);
            ASSERT_TRUE(AdNetwork::CloseAd());
        }
        Seconds(0.1f);
        EXPECT_FALSE(Welcome(Dump())["visible"].get<bool>());
        const std::uint64_t paid = c.doubled ? 2 * owed : owed;
        EXPECT_GE(Coins(), before + paid);
        EXPECT_LT(Coins(), before + paid + 10 * Sculpture()->IncomePerSecAtRest());
        const std::vector<Json> reports = Collects();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0]["amount"], std::to_string(paid));
        EXPECT_EQ(reports[0]["doubled"], c.doubled ? 1 : 0);
        // Neither button pays a second time.
        WelcomeBack::Instance()->Collect();
        WelcomeBack::Instance()->Double();
        Seconds(0.1f);
        EXPECT_EQ(Collects().size(), 1u);
    }
}

} // namespace
