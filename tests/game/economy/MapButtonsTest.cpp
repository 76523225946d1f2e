// The next-map and previous-map buttons on a live game canvas.
#include "tests/support/GameSceneTest.h"

#include "content/builders/ConfigAssets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ChangeLevelButton.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/UpgradesItem.h"
#include "game/foundation/GameConfigSO.h"
#include "game/foundation/Saves.h"
#include "game/interface/GameWindow.h"

#include <gmock/gmock.h>

using namespace testing_support;
using Tovalin::Saves::DataPreset;
using Tovalin::Saves::Saves;

namespace {

class MapButtons : public GameSceneTest {
protected:
    using Type = UpgradesWindow::UpgradeType;

    void Start(int level, std::uint64_t coins, const std::function<void()>& beforeScene = {}) {
        StartOnTestMaps({}, level, coins, beforeScene);
    }
    ChangeLevelButton* Next() const { return Window()->_nextMapButton.Get(); }
    ChangeLevelButton* Prev() const { return Window()->_prevMapButton.Get(); }
    // Records for three levels; level `income` sets the current level's income upgrade.
    void Records(int current, int income, bool nextBought = false) {
        Saves::Datas().clear();
        for (int i = 0; i < 3; ++i)
            Saves::Datas().emplace_back(i);
        Saves::Datas()[static_cast<std::size_t>(current)].LevelUnlocked = true;
        Saves::Datas()[static_cast<std::size_t>(current)].Upgrades.Income = income;
        if (nextBought && current + 1 < 3)
            Saves::Datas()[static_cast<std::size_t>(current) + 1].LevelUnlocked = true;
    }
    bool Shown(const ChangeLevelButton* b) const { return b->gameObject()->activeInHierarchy(); }
    std::string Price() const { return Next()->priceText->text; }
    bool PriceShown() const { return Next()->priceText->gameObject()->activeInHierarchy(); }
    // The tag behind the price: drawn only while there is a price on it.
    bool TagShown() const {
        return Next()
            ->priceText->transform()
            ->parent()
            ->gameObject()
            ->GetComponent<engine::Image>()
            ->isActiveAndEnabled();
    }
};

TEST_F(MapButtons, NextMapAppearsOnlyOnceIncomePassesTheThreshold) {
    Records(0, 2);
    Start(0, 1000);
    EXPECT_FALSE(Shown(Next())) << "income level equal to the threshold";
    EXPECT_FALSE(Shown(Prev()));
    Item(Type::Parts)->Buy();
    Item(Type::Income)->Buy();
    EXPECT_TRUE(Shown(Next()));
    EXPECT_TRUE(PriceShown());
    EXPECT_EQ(Price(), "$100");
    Frames(1);
    EXPECT_TRUE(TagShown());
    // The window stopped listening: hiding the button stays hidden through later upgrades.
    Next()->gameObject()->SetActive(false);
    Item(Type::Income)->Buy();
    EXPECT_FALSE(Shown(Next()));
}

TEST_F(MapButtons, OneCoinShortThenTheNextIncomeMakesItUsable) {
    Records(0, 3);
    Start(0, 99);
    ASSERT_TRUE(Shown(Next()));
    EXPECT_EQ(Price(), "$100");
    EXPECT_FALSE(Next()->Interactable());
    MoneyManager::Instance()->AddMoney(1);
    EXPECT_TRUE(Next()->Interactable()) << "without being shown again";
    // Spending drops it below the price again.
    Item(Type::Parts)->Buy();
    EXPECT_FALSE(Next()->Interactable());
}

TEST_F(MapButtons, BuyingTheNextMapPaysFromThisLevelAndHidesTheButtonFirst) {
    Records(0, 3);
    Start(0, 150);
    bool hiddenWhenChanged = false;
    LevelsManager::Instance()->OnLevelChanged.Add(
        [&] { hiddenWhenChanged = !Next()->gameObject()->activeSelf(); });
    Click(Next()->GetComponent<engine::Button>());
    EXPECT_TRUE(hiddenWhenChanged);
    EXPECT_EQ(Saves::Level(), 1);
    EXPECT_EQ(Saves::CoinsList()[0], 50u);
    EXPECT_TRUE(Shown(Prev()));
    EXPECT_TRUE(Prev()->Interactable());
    EXPECT_EQ(Prev()->TargetLevel(), 0);
}

TEST_F(MapButtons, ABoughtNextMapShowsNoPriceAndCostsNothing) {
    Records(0, 3, true);
    Start(0, 0);
    ASSERT_TRUE(Shown(Next()));
    EXPECT_FALSE(PriceShown());
    EXPECT_FALSE(TagShown());
    EXPECT_TRUE(Next()->Interactable());
    Click(Next()->GetComponent<engine::Button>());
    EXPECT_EQ(Saves::Level(), 1);
    EXPECT_EQ(Saves::CoinsList()[0], 0u);
}

TEST_F(MapButtons, OnTheLastLevelTheNextMapCannotBeUsedAndShowsNoPrice) {
    Records(2, 3);
    Start(2, 1'000'000);
    ASSERT_TRUE(Shown(Next()));
    EXPECT_FALSE(Next()->IsActive());
    EXPECT_FALSE(Next()->Interactable());
    // The content prices a level past the last ($300), but there is no map there to buy.
    EXPECT_FALSE(PriceShown());
    EXPECT_FALSE(TagShown());
    EXPECT_EQ(Price(), "");
    MoneyManager::Instance()->AddMoney(1);
    EXPECT_FALSE(Next()->Interactable());
}

TEST_F(MapButtons, WithoutAPriceForThePastTheLastLevelTheButtonStaysOff) {
    Records(2, 3);
    // Shipped content always prices every map; a configuration changed after loading need not.
    Start(2, 1'000'000, [] { content::ConfigAssets::GameConfig()._levelsUnlockCost = {100, 200}; });
    EXPECT_FALSE(Next()->Interactable());
    EXPECT_EQ(Price(), "");
}

// Going back needs no coins, and on level 0 the button disappears because no level lies below.
TEST_F(MapButtons, PreviousMapTargetsTheLevelBelowWithoutAPrice) {
    Records(1, 1);
    Start(1, 0);
    ASSERT_TRUE(Shown(Prev()));
    EXPECT_TRUE(Prev()->Interactable());
    Click(Prev()->GetComponent<engine::Button>());
    EXPECT_EQ(Saves::Level(), 0);
    EXPECT_FALSE(Shown(Prev()));
}

} // namespace
