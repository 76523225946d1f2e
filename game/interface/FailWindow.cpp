#include "game/interface/FailWindow.h"

#include "game/economy/Map.h"
#include "game/interface/Interface.h"

void FailWindow::Show() {
    _opened = true;
    if (Interface* ui = Interface::Instance())
        ui->GameStatus = StatusOfGame::End;
    WindowCore::Show();
}

void FailWindow::Hide() {
    WindowCore::Hide();
    _opened = false;
}

void FailWindow::Restart() {
    if (Map* map = Map::Instance())
        map->LoadLevel();
    Hide();
}
