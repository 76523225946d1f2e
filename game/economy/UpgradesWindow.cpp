#include "game/economy/UpgradesWindow.h"

#include "game/interface/Interface.h"

std::uint64_t UpgradesWindow::GetUpgradeCost(UpgradeType, int) {
    return 0;
}

void UpgradesWindow::Show() {
    Interface* ui = Interface::Instance();
    if (ui && ui->GameStatus == StatusOfGame::Game)
        WindowCore::Show();
}
