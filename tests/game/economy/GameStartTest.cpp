#include "tests/support/GameSceneTest.h"

#include "engine/core/SceneManager.h"
#include "engine/files/Files.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/Saves.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/sculptures/SculptureCore.h"

#include <gmock/gmock.h>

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

TEST_F(GameStart, TheGameFieldsOfTheDumpStayOutOfTheLoadingScene) {
    StartGame();
    engine::SceneManager::LoadScene(0);
    const Json dump = Dump();
    EXPECT_EQ(dump["scene"], "Loading");
    for (const char* field : {"level", "coins", "tutorStep", "datas", "sculpture"})
        EXPECT_FALSE(dump.contains(field)) << field;
}

} // namespace
