#include "tests/support/GameSceneTest.h"

#include "engine/core/SceneManager.h"
#include "engine/files/Files.h"
#include "engine/runtime/Engine.h"
#include "game/economy/UpgradesItem.h"
#include "game/foundation/Saves.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/sculptures/SculptureCore.h"

#include <gmock/gmock.h>

#include <cstdlib>

using namespace testing_support;
using Tovalin::Saves::Saves;

namespace {

class GameStart : public GameSceneTest {};

TEST_F(GameStart, ANewPlayerGetsTheFirstPartsPriceOfTheLevelsSculpture) {
    StartGame();
    const Json dump = Dump();
    EXPECT_EQ(dump["scene"], "Game");
    EXPECT_EQ(dump["level"], 0);
    ASSERT_NE(Sculpture(), nullptr);
    EXPECT_EQ(dump["coins"][0], Sculpture()->Data().UpgradeCostPart[0]);
    EXPECT_EQ(dump["sculpture"]["type"], "Rings");
}

// The app paused in the game scene's first frame, before any scene start: the save of that pause
// must not mark the game as started, or a kill right after it would leave a new player with no
// coins, no parts and no way to earn any.
TEST_F(GameStart, APauseBeforeTheSceneStartDoesNotCostANewPlayerTheStartingCoins) {
    StartGame(SCULPTURE_SOURCE_CONTENT_DIR, [] { engine::Engine::PostPause(true); });
    const auto prefs = engine::Files::ReadAllText(DataDir() + "/prefs.json");
    const bool markedStarted = prefs && Json::parse(*prefs).value("GameStarted", 0) == 1;
    EXPECT_FALSE(markedStarted) << *prefs;
    EXPECT_EQ(Dump()["coins"][0], Sculpture()->Data().UpgradeCostPart[0]);
}

// A library may end the process while the game runs (Xlib does when the display goes). The
// objects then alive must never be torn down after the registries they update (canvases,
// cameras, renderers, colliders, reference slots): the sanitizer build catches a use after free.
TEST_F(GameStart, AnExitWhileTheGameRunsTearsNothingDownOutOfOrder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartGame();
            Seconds(3.0f);
            std::exit(7);
        },
        testing::ExitedWithCode(7), "");
}

TEST_F(GameStart, TheGameFieldsOfTheDumpStayOutOfTheLoadingScene) {
    StartGame();
    engine::SceneManager::LoadScene(0);
    const Json dump = Dump();
    EXPECT_EQ(dump["scene"], "Loading");
    for (const char* field : {"level", "coins", "tutorStep", "datas", "sculpture"})
        EXPECT_FALSE(dump.contains(field)) << field;
}

// The cards start before the level's sculpture has rebuilt its saved parts. A full sculpture
// that can merge must show as such from the first frames (a ring map's first payment, which
// refreshes the cards anyway, comes 0.1 s in, a medusa's 0.8 s), and a purchase of a part that
// cannot come charges nothing.
TEST_F(GameStart, TheCardsFollowTheSavedSculptureFromTheStartAndAFullOneTakesNoPaidPart) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        ForgetGame();
        StartGame(SCULPTURE_SOURCE_CONTENT_DIR, [level] {
            Saves::GameStarted() = true;
            Saves::Level() = level;
            auto record = Saves::Data();
            record.SculptureParts = {1, 1, 1, 2, 2, 3, 3, 4};
            record.LevelUnlocked = true;
            Saves::Data(record);
            Saves::CoinsOnLevel(1'000'000'000);
        });
        ASSERT_EQ(Sculpture()->PartsCount(), 8);
        Frames(1);
        const Json cards = Dump()["ui"]["upgrades"];
        EXPECT_EQ(cards["Parts"]["cost"], "MAX");
        EXPECT_FALSE(cards["Parts"]["buy"].get<bool>());
        EXPECT_TRUE(cards["Merge"]["buy"].get<bool>());

        const int partsLevel = Saves::Data().Upgrades.Parts;
        for (UpgradesItem* item : engine::FindObjectsOfType<UpgradesItem>())
            if (item->Type() == UpgradesWindow::UpgradeType::Parts)
                item->Buy();
        EXPECT_EQ(Saves::CoinsOnLevel(), 1'000'000'000u);
        EXPECT_EQ(Saves::Data().Upgrades.Parts, partsLevel);
        EXPECT_EQ(Sculpture()->PartsCount(), 8);
    }
}

} // namespace
