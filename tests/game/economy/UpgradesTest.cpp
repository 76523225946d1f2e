// The three upgrade items on a live game canvas: prices, levels, which buttons can be used,
// and what a purchase does.
#include "tests/support/GameSceneTest.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/UpgradesItem.h"
#include "game/foundation/Saves.h"
#include "game/interface/RwButton.h"
#include "game/sculptures/SculptureCore.h"
#include "game/services/AnalyticsEvents.h"

#include <gmock/gmock.h>

using namespace testing_support;
using ::testing::ElementsAre;
using Tovalin::Saves::Saves;

namespace {

class Upgrades : public GameSceneTest {
protected:
    using Type = UpgradesWindow::UpgradeType;

    void Start(int level, std::uint64_t coins) { StartOnTestMaps(maps, level, coins); }
    std::string Cost(Type type) const { return Item(type)->_costLabel->text; }
    std::string LevelText(Type type) const { return Item(type)->_levelLabel->text; }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& item : AnalyticsEvents::EventsBuffer().Items)
            names.push_back(item.Message);
        return names;
    }

    TestMaps maps;
};

TEST_F(Upgrades, BuyingAPartSpendsItsPriceRaisesItsLevelAndRefreshesEveryItem) {
    Start(0, 1000);
    EXPECT_EQ(Cost(Type::Parts), "$10");
    EXPECT_EQ(LevelText(Type::Parts), "Lvl 1");
    EXPECT_EQ(LevelText(Type::Income), "Lvl 1.0");
    EXPECT_TRUE(Buy(Type::Parts)->interactable);
    // Income is off although 1000 coins are at hand: it depends on a part having been bought, not
    // on the price.
    EXPECT_FALSE(Buy(Type::Income)->interactable) << "no income upgrade before the first part";

    Click(Buy(Type::Parts));
    EXPECT_EQ(Saves::CoinsOnLevel(), 990u);
    EXPECT_EQ(Saves::Data().Upgrades.Parts, 2);
    EXPECT_EQ(Sculpture()->PartsCount(), 1);
    EXPECT_EQ(Cost(Type::Parts), "$20");
    EXPECT_EQ(LevelText(Type::Parts), "Lvl 2");
    EXPECT_TRUE(Buy(Type::Income)->interactable) << "the income item heard the purchase";
    EXPECT_THAT(Events(), ElementsAre("part_purchased"));
    const auto& sent = AnalyticsEvents::EventsBuffer().Items.back();
    ASSERT_TRUE(sent.Properties);
    // The event carries the level reached by the purchase, 2, not the level 1 that was paid for.
    EXPECT_EQ(*sent.Properties->Find("level"), engine::analytics::Value(2));
}

TEST_F(Upgrades, IncomeStaysOffOnAFreshLevelWhateverTheCoins) {
    Start(0, 1'000'000'000);
    EXPECT_FALSE(Buy(Type::Income)->interactable);
    MoneyManager::Instance()->AddMoney(5);
    EXPECT_FALSE(Buy(Type::Income)->interactable);
    Click(Buy(Type::Income));
    EXPECT_EQ(Saves::Data().Upgrades.Income, 1);
}

TEST_F(Upgrades, IncomeShowsItsMultiplierWithOneDecimal) {
    Start(0, 1000);
    Click(Buy(Type::Parts));
    for (int i = 0; i < 3; ++i)
        Click(Buy(Type::Income));
    EXPECT_EQ(Saves::Data().Upgrades.Income, 4);
    EXPECT_EQ(LevelText(Type::Income), "Lvl 1.3");
    EXPECT_EQ(Cost(Type::Income), "$40");
    EXPECT_THAT(Events(),
                ElementsAre("part_purchased", "income_upgraded", "income_upgraded", "income_upgraded"));
}

TEST_F(Upgrades, TextsFollowTheNumberCultureAndComeBackOverAnythingWrittenOnThem) {
    struct CultureScope {
        ~CultureScope() { NumberCulture::SetCurrent(std::nullopt); }
    } restore;
    NumberCulture::SetCurrent(NumberCulture{".", ","});
    Start(0, 1000);
    EXPECT_EQ(LevelText(Type::Income), "Lvl 1.0");
    Item(Type::Parts)->_costLabel->text = "scribbled";
    Item(Type::Merge)->_levelLabel->text = "scribbled";
    MoneyManager::Instance()->AddMoney(1);
    EXPECT_EQ(Cost(Type::Parts), "$10");
    EXPECT_EQ(LevelText(Type::Merge), "Lvl 1");
    NumberCulture::SetCurrent(NumberCulture{",", "."});
    MoneyManager::Instance()->AddMoney(1);
    EXPECT_EQ(LevelText(Type::Income), "Lvl 1,0");
}

TEST_F(Upgrades, PricesPastTheTableCostItsLastEntry) {
    Start(0, 0);
    struct Case {
        Type type;
        int level;
        std::uint64_t price;
    };
    for (const Case& c : {Case{Type::Parts, 1, 10}, Case{Type::Parts, 3, 30}, Case{Type::Parts, 10, 100},
                          Case{Type::Parts, 11, 100}, Case{Type::Parts, 50, 100}, Case{Type::Income, 2, 20},
                          Case{Type::Merge, 9, 90}})
        EXPECT_EQ(UpgradesWindow::GetUpgradeCost(c.type, c.level), c.price) << c.level;
}

TEST_F(Upgrades, AFullSculptureShowsMaxWithItsButtonsOff) {
    maps.maxParts = 2;
    Start(0, 1000);
    Click(Buy(Type::Parts));
    Click(Buy(Type::Parts));
    EXPECT_EQ(Cost(Type::Parts), "MAX");
    EXPECT_FALSE(Buy(Type::Parts)->interactable);
    EXPECT_FALSE(Item(Type::Parts)->_rwButton->IsShown());
    Click(Buy(Type::Parts));
    EXPECT_EQ(Sculpture()->PartsCount(), 2);
    EXPECT_EQ(Saves::CoinsOnLevel(), 970u);
}

TEST_F(Upgrades, MergeFollowsWhetherTheSculptureCanMerge) {
    Start(0, 1000);
    Click(Buy(Type::Parts));
    Click(Buy(Type::Parts));
    EXPECT_FALSE(Buy(Type::Merge)->interactable) << "two parts cannot merge, coins or not";
    Click(Buy(Type::Parts));
    ASSERT_TRUE(Sculpture()->CanMerge());
    EXPECT_TRUE(Buy(Type::Merge)->interactable);
    Click(Buy(Type::Merge));
    EXPECT_EQ(Saves::CoinsOnLevel(), 1000u - 10 - 20 - 30 - 10);
    EXPECT_EQ(Saves::Data().Upgrades.Merge, 2);
    EXPECT_EQ(Sculpture()->PartsCount(), 1);
    EXPECT_FALSE(Buy(Type::Merge)->interactable);
    EXPECT_EQ(Cost(Type::Merge), "$20");
    EXPECT_EQ(Events().back(), "parts_merged");
}

TEST_F(Upgrades, ARefusedMergeCostsNothing) {
    Start(0, 1000);
    // This calls the item directly and bypasses the disabled button, so the item itself has to
    // refuse before it takes coins, raises the level or sends an event.
    Item(Type::Merge)->Buy();
    EXPECT_EQ(Saves::CoinsOnLevel(), 1000u);
    EXPECT_EQ(Saves::Data().Upgrades.Merge, 1);
    EXPECT_TRUE(Events().empty());
}

TEST_F(Upgrades, ALevelChangeShowsTheNewLevelsUpgrades) {
    Saves::Datas().assign(3, Tovalin::Saves::DataPreset(0));
    Saves::Datas()[1] = Tovalin::Saves::DataPreset(1);
    Saves::Datas()[1].LevelUnlocked = true;
    Saves::Datas()[1].Upgrades = {5, 3, 2};
    Start(0, 1000);
    LevelsManager::Instance()->ChangeLevel(1);
    EXPECT_EQ(LevelText(Type::Parts), "Lvl 5");
    EXPECT_EQ(LevelText(Type::Income), "Lvl 1.2");
    EXPECT_EQ(LevelText(Type::Merge), "Lvl 2");
    EXPECT_EQ(Cost(Type::Parts), "$50");
    Frames(2); // the old sculpture is gone; merges of the new one still refresh the items
    MoneyManager::Instance()->AddMoney(500);
    for (int i = 0; i < 3; ++i)
        Click(Buy(Type::Parts));
    EXPECT_TRUE(Buy(Type::Merge)->interactable);
}

TEST_F(Upgrades, ALevelChangeFollowsThePartsTheNewSculptureRebuilds) {
    // Level 1 was left full and mergeable; nothing pays in this scene, so only the level change
    // itself can bring the items up to date.
    Saves::Datas().assign(3, Tovalin::Saves::DataPreset(0));
    Saves::Datas()[1] = Tovalin::Saves::DataPreset(1);
    Saves::Datas()[1].LevelUnlocked = true;
    Saves::Datas()[1].SculptureParts = {1, 1, 1, 2, 2};
    maps.maxParts = 5;
    Start(0, 1000);
    Saves::CoinsList()[1] = 1000;
    LevelsManager::Instance()->ChangeLevel(1);
    Frames(1);
    ASSERT_EQ(Sculpture()->PartsCount(), 5);
    EXPECT_EQ(Cost(Type::Parts), "MAX");
    EXPECT_FALSE(Buy(Type::Parts)->interactable) << "a purchase would pay for a part that cannot come";
    EXPECT_TRUE(Buy(Type::Merge)->interactable);
}

} // namespace
