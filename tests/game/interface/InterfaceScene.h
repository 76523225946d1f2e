/*
 * Sets up a small playable game for the interface's tests in two steps. SetUp fills the price
 * tables and registers three level templates; Start then writes the save, loads a scene whose
 * builder creates the services and the interface, and runs one frame. The templates and managers
 * are given the addresses of the fixture's own data and config, so the prices a test sees are the
 * ones written here. The lookup helpers go through the live Interface and sculpture, so they need
 * Start to have run.
 */
#pragma once
// A game scene for the interface's tests: the scene services, a levels manager whose levels
// hold a small sculpture that merges at once, and the real game canvas built from the shipped
// content. Prices and thresholds are the test's own, so that cases read plainly.
#include "tests/support/EngineTest.h"
#include "tests/support/GameSceneTestSculpture.h"

#include "content/builders/Content.h"
#include "content/builders/ui/Ui.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/ChangeLevelButton.h"
#include "game/economy/GameManager.h"
#include "game/economy/Level.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/UpgradesItem.h"
#include "game/economy/UpgradesWindow.h"
#include "game/foundation/GameConfigSO.h"
#include "game/foundation/Saves.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/interface/GameWindow.h"
#include "game/interface/Interface.h"
#include "game/interface/RwButton.h"
#include "game/sculptures/SculptureCore.h"
#include "game/sculptures/SculpturePart.h"

#include <string>
#include <vector>

namespace interface_test {

// Holds up to `maxParts` parts and merges three equal ones at once, without animation.
class QuickSculpture : public testing_support::TestSculpture {
public:
    // The sculpture takes the data by pointer, so the object passed in has to outlive it.
    QuickSculpture(const SculptureDataSO* data, std::uint32_t maxParts) {
        _data = data;
        _maxPartsCount = maxParts;
        _zoomOnParts = false;
        _partsCountToMerge = 3;
    }
};

class InterfaceScene : public testing_support::EngineTest {
protected:
    using Type = UpgradesWindow::UpgradeType;
    using Saves = Tovalin::Saves::Saves;

    void SetUp() override {
        EngineTest::SetUp();
        // Whatever the test saves under this path lands in a temporary folder instead of the
        // player's own data.
        engine::Application::persistentDataPath = TempDir();
        engine::Application::isPlaying = true;
        content::RegisterAll(SCULPTURE_SOURCE_CONTENT_DIR);
        // The price for level n is at index n - 1, and past the end the last one stays: parts cost
        // 10, then 20, then 30 for every later one.
        data.UpgradeCostPart = {10, 20, 30};
        data.UpgradeCostIncome = {15, 25};
        data.UpgradeCostMerge = {40, 80};
        // The parentheses matter: they make eight entries of 1, while braces would make two
        // entries, 8 and 1.
        data.IncomePartByLevel = std::vector<std::uint64_t>(8, 1);
        config._levelsUnlockCost = {100, 200, 300};
        // Two income upgrades reach this threshold, which costs 15 + 25 = 40 coins with the table
        // above.
        config._incomeLevelForNextMap = 2;
        engine::Templates::Register("Test/Part",
                                    [](engine::GameObject& root) { root.AddComponent<SculpturePart>(); });
        for (int i = 0; i < 3; ++i)
            levels.push_back(engine::Templates::Register(
                "Test/Level_" + std::to_string(i), [this](engine::GameObject& root) {
                    root.AddComponent<Level>();
                    engine::GameObject* s = engine::GameObject::Create("Sculpture", root.transform());
                    // The builder captures the fixture, so it uses the value maxParts has when it
                    // runs, and the levels share one data object.
                    s->AddComponent<QuickSculpture>(&data, maxParts);
                    auto* pool = engine::GameObject::Create("Parts", s->transform())
                                     ->AddComponent<engine::ObjectPool>();
                    pool->objectTemplate = engine::Templates::Find("Test/Part");
                }));
    }
    void TearDown() override {
        engine::Application::isPlaying = false;
        // The screen size is static, so a shape set by one test would carry over into the next
        // without this.
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        EngineTest::TearDown();
    }

    // Builds the scene on level `level` with `coins` on it, then runs its first frame.
    void Start(int level = 0, std::uint64_t coins = 0) {
        // The save is written before the scene loads, so that the services and the interface start
        // from these values.
        Saves::Level() = level;
        // Clears the balances and sizes the list for the three levels, so `level` must be 0 to 2.
        // Start(1, 50) leaves {0, 50, 0}.
        Saves::CoinsList().assign(3, 0);
        Saves::CoinsList()[static_cast<std::size_t>(level)] = coins;
        Saves::GameStarted() = true;
        engine::SceneManager::Register(7, "InterfaceTest", [this] {
            engine::GameObject* services = engine::GameObject::Create("Services");
            money = engine::GameObject::Create("Money", services->transform())->AddComponent<MoneyManager>();
            auto* game =
                engine::GameObject::Create("Game", services->transform())->AddComponent<GameManager>();
            game->_data = &config;
            game->_moneyManager = money;
            engine::GameObject* container = engine::GameObject::Create("Levels");
            engine::GameObject* o = engine::GameObject::Create("LevelsManager", services->transform());
            // Kept inactive until its config, container and levels are set, so that it does not
            // wake up with empty fields; activating it below lets it start.
            o->SetActive(false);
            manager = o->AddComponent<LevelsManager>();
            manager->_data = &config;
            manager->_levelsContainer = container->transform();
            manager->_levels = levels;
            o->SetActive(true);
            // Built last, once the money, game and levels managers are there for it to use.
            content::ui::BuildGameInterface();
        });
        engine::SceneManager::LoadScene(7);
        Frames(1);
    }

    QuickSculpture* Sculpture() const { return dynamic_cast<QuickSculpture*>(SculptureCore::Instance()); }
    GameWindow* Window() const { return Interface::Instance()->Windows().Game.Get(); }
    // Searches inactive objects too, so a hidden card is still found. It returns null when no card
    // has the type, and the helpers below use the result unchecked.
    UpgradesItem* Item(Type type) const {
        for (UpgradesItem* item : engine::FindObjectsOfType<UpgradesItem>(true))
            if (item->Type() == type)
                return item;
        return nullptr;
    }
    engine::Button* Buy(Type type) const { return Item(type)->_buyButton.Get(); }
    std::string Cost(Type type) const { return Item(type)->_costLabel->text; }
    std::string LevelText(Type type) const { return Item(type)->_levelLabel->text; }
    ChangeLevelButton* Next() const { return Window()->_nextMapButton.Get(); }
    ChangeLevelButton* Prev() const { return Window()->_prevMapButton.Get(); }
    // A click as the player makes it: only an interactable button reacts.
    static void Click(engine::Button* button) {
        if (button->IsInteractable())
            button->onClick.Invoke();
    }

    SculptureDataSO data;
    GameConfigSO config;
    std::uint32_t maxParts = 5;
    std::vector<const engine::Template*> levels;
    MoneyManager* money = nullptr;
    LevelsManager* manager = nullptr;
};

} // namespace interface_test
