// Coins of the current level, and what a start gives.
#include "tests/support/GameSceneTest.h"
#include "tests/support/GameSceneTestSculpture.h"

#include "content/builders/ConfigAssets.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/MoneyManager.h"
#include "game/foundation/Saves.h"

#include <gmock/gmock.h>

#include <limits>

using namespace testing_support;
using Tovalin::Saves::Saves;

namespace {

class Money : public GameSceneTest {
protected:
    // The listener is added once the game runs, so the coins given at the start cause no notice
    // here.
    void Start(const std::string& content = SCULPTURE_SOURCE_CONTENT_DIR) {
        StartGame(content, [] { RegisterTestLevel(0); });
        MoneyManager::Instance()->OnMoneyChange.Add([this] { ++notices; });
    }
    MoneyManager& M() const { return *MoneyManager::Instance(); }
    int notices = 0;
};

// A spend is all or nothing: 51 from 50 is refused and leaves the balance whole, while 50 from 50
// passes and leaves 0. The counter is cleared after SetMoney so that only the spends count.
TEST_F(Money, SpendingTakesExactlyWhatTheBalanceCoversAndNothingMore) {
    Start();
    M().SetMoney(50);
    notices = 0;
    M().SpendMoney(51);
    EXPECT_EQ(Saves::CoinsOnLevel(), 50u);
    EXPECT_EQ(notices, 0) << "a refused spend tells nobody";
    M().SpendMoney(50);
    EXPECT_EQ(Saves::CoinsOnLevel(), 0u);
    EXPECT_EQ(notices, 1);
}

// An addition of 0 still notifies. Near the top the sum is capped: kMax - 5 plus 10 would wrap
// round to 4 in 64 bits.
TEST_F(Money, AddingNotifiesEvenForNothingAndStopsAtTheLargestAmount) {
    Start();
    notices = 0;
    M().AddMoney(0);
    EXPECT_EQ(notices, 1);
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    M().SetMoney(kMax - 5);
    M().AddMoney(10);
    EXPECT_EQ(Saves::CoinsOnLevel(), kMax) << "no wrap round to a small balance";
    M().AddMoney(kMax);
    EXPECT_EQ(Saves::CoinsOnLevel(), kMax);
}

TEST_F(Money, OnlyANewPlayerGetsTheFirstPartsPrice) {
    Start();
    EXPECT_EQ(Saves::CoinsOnLevel(), TestSculptureData().UpgradeCostPart[0]) << "first start";
    ForgetGame();

    // A saved balance without a save of the game before (GameStarted absent) keeps the balance.
    engine::PlayerPrefs::Clear();
    // The callback puts 3 coins in place before the start. That existing balance must be enough to
    // show that the player is not new, even with the preferences cleared.
    StartGame(SCULPTURE_SOURCE_CONTENT_DIR, [] {
        RegisterTestLevel(0);
        Saves::CoinsList()[0] = 3;
    });
    EXPECT_EQ(Saves::CoinsOnLevel(), 3u);
}

// The configured 777 replaces the 5 set before the first start, and then the 12 left before the
// restart.
TEST_F(Money, TheDebugStartReplacesTheBalanceAtEveryStart) {
    const std::string content = CopyContent();
    EditContent(content, "Configs/GameConfig", [](Json& j) {
        j["_debug"] = true;
        j["_money"] = 777;
    });
    StartGame(content, [] {
        RegisterTestLevel(0);
        Saves::CoinsList()[0] = 5;
    });
    EXPECT_EQ(Saves::CoinsOnLevel(), 777u);
    M().SetMoney(12);
    RestartGame([] { RegisterTestLevel(0); });
    EXPECT_EQ(Saves::CoinsOnLevel(), 777u) << "whatever was saved";
    // The reference is taken while the game runs and read after it is gone, so the config asset
    // has to outlive the game. Its debug flag must be off by then, or the next game in the same
    // process would start in debug mode.
    GameConfigSO& config = content::ConfigAssets::GameConfig();
    ForgetGame();
    EXPECT_FALSE(config.Debug()) << "switched off when the game manager went";
}

} // namespace
