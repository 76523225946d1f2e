/*
 * Marks the game as ended, reports the failed level and opens the window in the same call.
 */
#include "game/interface/FailWindow.h"

#include "game/economy/Map.h"
#include "game/foundation/Saves.h"
#include "game/interface/Interface.h"
#include "game/services/Analytics.h"

using Tovalin::Saves::Saves;

void FailWindow::Show() {
    _opened = true;
    if (Interface* ui = Interface::Instance())
        ui->GameStatus = StatusOfGame::End;
    if (Analytics::OnLevelFail.HasListeners())
        Analytics::OnLevelFail.Invoke(Saves::Level());
    WindowCore::Show();
}

void FailWindow::Hide() {
    WindowCore::Hide();
    _opened = false;
}

// The saved level number stays as it is, unlike in CompleteWindow::Next, so the same level is
// loaded.
void FailWindow::Restart() {
    if (Map* map = Map::Instance())
        map->LoadLevel();
    Hide();
}
