/*
 * Checks how a part's level is turned into base income and how sculpture indices become text. The
 * income tests fill a table by hand and pass in freshly created parts, while the engine fixture
 * counts the warnings that the lookups cause.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/foundation/SculptureType.h"
#include "game/sculptures/SculpturePart.h"

using namespace engine;

namespace {

class SculptureData : public testing_support::EngineTest {
protected:
    SculpturePart* Part(int level) {
        auto* part = GameObject::Create("part")->AddComponent<SculpturePart>();
        part->Level = level;
        return part;
    }
};

TEST_F(SculptureData, BaseIncomeIsTheEntryOfThePartLevelMinusOne) {
    SculptureDataSO data;
    // Level n reads entry n - 1, so level 1 pays 5 and level 3 pays 80, the last entry.
    data.IncomePartByLevel = {5, 20, 80};
    EXPECT_EQ(data.GetBasePartIncome(*Part(1)), 5u);
    EXPECT_EQ(data.GetBasePartIncome(*Part(3)), 80u);
    EXPECT_EQ(WarningCount(), 0);
}

TEST_F(SculptureData, APartLevelOutsideTheTablePaysNothingWithOneWarning) {
    SculptureDataSO data;
    data.IncomePartByLevel = {5, 20, 80};
    EXPECT_EQ(data.GetBasePartIncome(*Part(4)), 0u);
    EXPECT_EQ(data.GetBasePartIncome(*Part(0)), 0u);
    EXPECT_EQ(data.GetBasePartIncome(*Part(9)), 0u);
    // Three lookups miss, yet just the first one, for level 4, is logged; levels 0 and 9 stay
    // silent.
    EXPECT_EQ(WarningCount(), 1);
    EXPECT_TRUE(LogContains("level 4"));
}

TEST(SculptureTypeNames, LevelIndicesNameTheirSculptureOrGiveTheirDigits) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Rings"}, {1, "Medusa"}, {2, "2"}, {-1, "-1"}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(Utils::ToString(static_cast<Utils::SculptureType>(index)), name);
}

} // namespace
