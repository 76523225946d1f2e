#include "game/services/StateDump.h"

#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/ChangeLevelButton.h"
#include "game/economy/UpgradesItem.h"
#include "game/interface/GameWindow.h"
#include "game/interface/IncomeCounter.h"
#include "game/interface/Interface.h"
#include "game/interface/MoneyHolder.h"
#include "game/interface/RwButton.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// --- ui: the interface as the player sees it ---

std::string TextOf(const engine::Ref<engine::Text>& label) {
    return label ? label->text : std::string();
}

bool Shown(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

Json UpgradeSection(const UpgradesItem& item) {
    const RwButton* reward = item._rwButton.Get();
    const engine::Button* rewardButton = reward ? reward->_button.Get() : nullptr;
    Json out = Json::object();
    out["cost"] = TextOf(item._costLabel);
    out["level"] = TextOf(item._levelLabel);
    out["buy"] = item._buyButton && item._buyButton->interactable;
    out["reward"] = reward && reward->IsShown();
    out["rewardInteractable"] = rewardButton && rewardButton->interactable;
    return out;
}

Json MapButtonSection(const ChangeLevelButton* button, bool withPrice) {
    Json out = Json::object();
    out["active"] = button && Shown(button->gameObject());
    out["interactable"] = button && button->Interactable();
    if (withPrice) {
        const engine::Text* price = button ? button->priceText.Get() : nullptr;
        out["price"] = price && Shown(button->gameObject()) && Shown(price->gameObject()) ? price->text : "";
    }
    return out;
}

// Filled by the interstitial countdown's owner.
Json CountdownSection() {
    return Json{{"visible", false}, {"text", ""}};
}

Json UiSection() {
    const Interface* ui = Interface::Instance();
    if (!ui)
        return nullptr;
    const WindowsPreset windows = ui->Windows();
    const GameWindow* game = windows.Game.Get();
    Json out = Json::object();
    const MoneyHolder* money = MoneyHolder::Instance();
    out["money"] = money ? TextOf(money->_label) : "";
    const IncomeCounter* income = IncomeCounter::Instance();
    out["income"] = income ? TextOf(income->_valueLabel) : "";
    Json upgrades = Json::object();
    static constexpr const char* kNames[] = {"Parts", "Income", "Merge"};
    for (const char* name : kNames)
        upgrades[name] = nullptr;
    for (const UpgradesItem* item : engine::FindObjectsOfType<UpgradesItem>(true)) {
        const int type = static_cast<int>(item->Type());
        if (type >= 0 && type < 3)
            upgrades[kNames[type]] = UpgradeSection(*item);
    }
    out["upgrades"] = std::move(upgrades);
    out["nextMap"] = MapButtonSection(game ? game->_nextMapButton.Get() : nullptr, true);
    out["prevMap"] = MapButtonSection(game ? game->_prevMapButton.Get() : nullptr, false);
    Json hints = Json::array();
    if (game) {
        if (Shown(game->_upgradePartTutorial.Get()))
            hints.push_back("Parts");
        if (Shown(game->_accelerationTutorial.Get()))
            hints.push_back("Acceleration");
        if (Shown(game->_upgradeMergeTutorial.Get()))
            hints.push_back("Merge");
    }
    out["hints"] = std::move(hints);
    out["countdown"] = CountdownSection();
    out["labels"] = game ? game->ActiveLabels().size() : 0;
    return out;
}

} // namespace

// Fields in the contract's order: level, coins, tutorStep, datas, sculpture, ui, ads, session.
void StateDump::Register() {
    engine::Automation::SetDumpField("ui", UiSection);
}
