#include "tests/support/GameSceneTest.h"

#include "engine/core/SceneManager.h"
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

TEST_F(GameStart, TheGameFieldsOfTheDumpStayOutOfTheLoadingScene) {
    StartGame();
    engine::SceneManager::LoadScene(0);
    const Json dump = Dump();
    EXPECT_EQ(dump["scene"], "Loading");
    for (const char* field : {"level", "coins", "tutorStep", "datas", "sculpture"})
        EXPECT_FALSE(dump.contains(field)) << field;
}

} // namespace
