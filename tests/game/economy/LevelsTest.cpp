// Moving between levels: saving, buying a map, its starting coins, and the level list's edges.
#include "tests/support/GameSceneTest.h"
#include "tests/support/GameSceneTestSculpture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/files/Files.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/Level.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/Map.h"
#include "game/economy/MoneyManager.h"
#include "game/foundation/GameConfigSO.h"
#include "game/foundation/Saves.h"
#include "game/interface/GameWindow.h"
#include "game/interface/Interface.h"
#include "game/sculptures/SculptureCore.h"
#include "game/services/AnalyticsEvents.h"

#include <gmock/gmock.h>

using namespace testing_support;
using Tovalin::Saves::Saves;

namespace {

// Runs the game with two small test levels and counts the level manager's notices, so a test can
// tell a plain move from a purchase.
class LevelChange : public GameSceneTest {
protected:
    static void TestLevels() {
        RegisterTestLevel(0);
        RegisterTestLevel(1);
    }
    // The listeners are added after the game has started, so entering the first level is not
    // counted and both counters stand for what the test itself does.
    void Start(const std::string& content = SCULPTURE_SOURCE_CONTENT_DIR) {
        StartGame(content, &TestLevels);
        LM().OnLevelChanged.Add([this] { ++changed; });
        LM().OnNewLevelUnlocked.Add([this] { ++unlocked; });
    }
    LevelsManager& LM() const { return *LevelsManager::Instance(); }
    // Counts the purchase events now in the analytics buffer; other events there are ignored.
    int Purchases() const {
        int n = 0;
        for (const auto& item : AnalyticsEvents::EventsBuffer().Items)
            n += item.Message == AnalyticsEvents::SCULPTURE_PURCHASED ? 1 : 0;
        return n;
    }
    int changed = 0;
    int unlocked = 0;
};

TEST_F(LevelChange, BuyingTheNextMapPaysFromTheOldLevelAndStartsTheNewOneWithItsFirstPrice) {
    Start();
    const std::uint64_t price = LM()._data->LevelsUnlockCost()[0];
    MoneyManager::Instance()->SetMoney(price + 40);
    Sculpture()->AddPart(false, 0, false, 0);
    const Level* before = LM().CurrentLevel.Get();

    LM().ChangeLevel(1);
    EXPECT_EQ(Saves::Level(), 1);
    EXPECT_EQ(Saves::CoinsList()[0], 40u) << "the price left the old level";
    EXPECT_EQ(Saves::CoinsList()[1], TestSculptureData().UpgradeCostPart[0]);
    EXPECT_TRUE(Saves::Datas()[1].LevelUnlocked);
    EXPECT_EQ(Purchases(), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(unlocked, 1);
    EXPECT_NE(LM().CurrentLevel.Get(), before);
    EXPECT_EQ(Saves::Datas()[0].SculptureParts, std::vector<int>{1}) << "the level left was saved";
    engine::PlayerPrefs::WaitForSaves(); // written off the frame
    EXPECT_TRUE(engine::Files::Exists(Saves::FILE_PATH()));
    Frames(1);
    EXPECT_EQ(engine::FindObjectsOfType<Level>().size(), 1u) << "the old level is gone by the next frame";

    // Back and forth between bought levels moves no coins and gives nothing.
    MoneyManager::Instance()->SetMoney(7);
    LM().ChangeLevel(0);
    EXPECT_EQ(Saves::CoinsOnLevel(), 40u);
    LM().ChangeLevel(1);
    EXPECT_EQ(Saves::CoinsOnLevel(), 7u);
    EXPECT_EQ(Purchases(), 1);
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(unlocked, 1);
}

TEST_F(LevelChange, TheLevelLeftPaysNothingInTheFrameItStillLives) {
    // A map button acts among the frame's first steps; the old level is swept only at the end
    // of that frame, and its sculpture still moves (rings) and touches (tentacles) until then.
    Start();
    // Marking level 1 as bought makes the change free, so any difference in the balances comes
    // from income alone. Its 5 coins make both results plain: 5 if the old sculpture is ignored,
    // 15 once the new one pays 10.
    Saves::Datas()[1].LevelUnlocked = true;
    Saves::CoinsList()[1] = 5;
    const std::uint64_t left = Saves::CoinsList()[0];
    SculptureCore* old = Sculpture();
    LM().ChangeLevel(1);
    // The old sculpture must still exist but be marked as going, otherwise the next call would not
    // test the frame in question.
    ASSERT_TRUE(old->gameObject()->isDestroying());
    const auto labels = [] { return Interface::Instance()->Windows().Game->ActiveLabels().size(); };
    const std::size_t shown = labels();
    old->AccrueIncome(10, {0, 1, 0}, nullptr);
    EXPECT_EQ(Saves::CoinsList()[1], 5u) << "no payment of the old sculpture lands on the new map";
    EXPECT_EQ(Saves::CoinsList()[0], left);
    EXPECT_EQ(labels(), shown) << "and no label of it floats over the new map";
    Sculpture()->AccrueIncome(10, {0, 1, 0}, nullptr);
    EXPECT_EQ(Saves::CoinsList()[1], 15u) << "the new sculpture pays";
}

TEST_F(LevelChange, EveryVisitOfAMapReusesItsBaseTemplates) {
    // Each visit builds the level anew; what the first build registered serves every later one
    // instead of piling up for as long as the game runs.
    StartGame();
    const std::string path = "Sculptures/Rings_0/Base_0";
    const engine::Template* base = engine::Templates::Find(path);
    ASSERT_NE(base, nullptr);
    // Going to the level already shown still builds it anew, which makes this a second visit. An
    // unchanged template pointer proves that nothing was registered again.
    LM().ChangeLevel(0);
    Frames(1);
    EXPECT_EQ(engine::Templates::Find(path), base);

    // Content registered again is read again.
    RestartGame();
    EXPECT_NE(engine::Templates::Find(path), base);
}

// The cases work out to the size of the list, that size plus 7, and -1.
TEST_F(LevelChange, AnIndexOutsideTheListGoesToTheFirstLevel) {
    // Just past the last level, further past it, and below the first.
    for (int past : {0, 7, -1}) {
        // The counter outlives the restart in each pass, so it is cleared by hand.
        changed = 0;
        Start();
        const int index = past < 0 ? past : static_cast<int>(LM().Levels().size()) + past;
        // Moves away from level 0 first; otherwise ending there would prove nothing. This and the
        // next call make the two changes expected.
        LM().ChangeLevel(1);
        LM().ChangeLevel(index);
        EXPECT_EQ(Saves::Level(), 0) << index;
        EXPECT_EQ(changed, 2);
        // Drops the running game so that the next pass starts from a new one.
        ForgetGame();
    }
}

// The setup callback stores level 0 as the saved level, and the configured level 1 must win over
// it.
TEST_F(LevelChange, TheDebugStartEntersTheConfiguredLevelWhateverWasSaved) {
    const std::string content = CopyContent();
    EditContent(content, "Configs/GameConfig", [](Json& j) {
        j["_debug"] = true;
        j["_level"] = 1;
    });
    StartGame(content, [] {
        TestLevels();
        Saves::Level() = 0;
    });
    EXPECT_EQ(Saves::Level(), 1);
}

// The first check stops just short of a minute. Another 0.2 seconds reaches 60.1 and counts one,
// and 60 more reaches 120.1 and counts the second, so the routine repeats instead of ending after
// one step.
TEST_F(LevelChange, TheLevelEventsCounterCountsEveryMinute) {
    Start();
    const int before = Saves::QuenbyEventsLevelCounter();
    LM().StartRoutine(LM().QuenbyLevelsEvents());
    Seconds(59.9f);
    EXPECT_EQ(Saves::QuenbyEventsLevelCounter(), before);
    Seconds(0.2f);
    EXPECT_EQ(Saves::QuenbyEventsLevelCounter(), before + 1);
    Seconds(60.0f);
    EXPECT_EQ(Saves::QuenbyEventsLevelCounter(), before + 2);
}

// The map builds its level while the component is being added, so the saved level has to be set
// before that. Loading again replaces the level and marks the previous one for destruction.
TEST_F(LevelChange, TheMapLoaderMakesTheCurrentLevelUnderItself) {
    Start();
    Saves::Level() = 1;
    Map* map = engine::GameObject::Create("Map")->AddComponent<Map>();
    ASSERT_TRUE(map->CurrentLevel);
    EXPECT_EQ(map->CurrentLevel->transform()->parent(), map->transform());
    EXPECT_EQ(map->CurrentLevel->gameObject()->name, "Level_1");
    Level* first = map->CurrentLevel.Get();
    map->LoadLevel();
    EXPECT_TRUE(first->gameObject()->isDestroying());
}

} // namespace
