#include "game/economy/UpgradesWindow.h"

#include "game/economy/LevelsManager.h"
#include "game/foundation/Saves.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/interface/Interface.h"
#include "game/sculptures/SculptureCore.h"

#include <algorithm>

UpgradesWindow* UpgradesWindow::Current() {
    const Interface* ui = Interface::Instance();
    return ui ? ui->Windows().Upgrades.Get() : nullptr;
}

std::uint64_t UpgradesWindow::GetUpgradeCost(UpgradeType type, int level) {
    const SculptureCore* sculpture = LevelsManager::CurrentSculpture();
    if (!sculpture)
        return 0;
    const SculptureDataSO& data = sculpture->Data();
    const std::vector<std::uint64_t>& table = type == UpgradeType::Income  ? data.UpgradeCostIncome
                                              : type == UpgradeType::Parts ? data.UpgradeCostPart
                                                                           : data.UpgradeCostMerge;
    if (table.empty())
        return 0;
    const std::size_t index = level >= 1 ? static_cast<std::size_t>(level - 1) : 0;
    return table[std::min(index, table.size() - 1)];
}

Tovalin::Saves::UpgradesPreset UpgradesWindow::CurrentUpgrades() {
    using Tovalin::Saves::Saves;
    const int level = Saves::Level();
    const auto& datas = Saves::Datas();
    // An index outside the record list falls back to Saves::Data instead of reading past the end.
    if (level >= 0 && static_cast<std::size_t>(level) < datas.size())
        return datas[static_cast<std::size_t>(level)].Upgrades;
    return Saves::Data().Upgrades;
}

int UpgradesWindow::UpgradeLevel(UpgradeType type) {
    const Tovalin::Saves::UpgradesPreset upgrades = CurrentUpgrades();
    switch (type) {
    case UpgradeType::Parts:
        return upgrades.Parts;
    case UpgradeType::Income:
        return upgrades.Income;
    default:
        return upgrades.Merge;
    }
}

void UpgradesWindow::Show() {
    Interface* ui = Interface::Instance();
    // In any other status, or with no interface, the request is dropped and not kept for later.
    if (ui && ui->GameStatus == StatusOfGame::Game)
        WindowCore::Show();
}
