/*
 * Runs the end of a won level. Show marks the game as ended and reports the level at once, then
 * leaves the opening to a delayed routine; Next advances the saved level, loads it and hides the
 * window.
 */
#include "game/interface/CompleteWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/economy/Map.h"
#include "game/foundation/Saves.h"
#include "game/interface/Interface.h"
#include "game/services/Analytics.h"

using Tovalin::Saves::Saves;

void CompleteWindow::Show() {
    Interface* ui = Interface::Instance();
    if (ui)
        ui->GameStatus = StatusOfGame::End;
    if (Analytics::OnLevelComplete.HasListeners())
        Analytics::OnLevelComplete.Invoke(Saves::Level());
    // The delayed show belongs to the interface object, so hiding this window does not stop it.
    if (ui && ui->gameObject()->activeInHierarchy())
        ui->StartRoutine(ShowRoutine());
}

engine::Routine CompleteWindow::ShowRoutine() {
    engine::Ref<CompleteWindow> self = this;
    _opened = true;
    co_await engine::WaitForSeconds(1.0f);
    // The base Show is named outright, because the virtual one would start the delay again. The
    // reference is read after the wait, as the window may be gone by then.
    if (CompleteWindow* window = self.Get())
        window->WindowCore::Show();
}

void CompleteWindow::Hide() {
    _opened = false;
    WindowCore::Hide();
}

void CompleteWindow::Next() {
    Saves::Level() += 1;
    // With three templates, level 2 becomes 3 and wraps to 0. This must precede LoadLevel.
    if (Saves::Level() >= static_cast<int>(engine::Templates::FindAll("Levels").size()))
        Saves::Level() = 0;
    if (Map* map = Map::Instance())
        map->LoadLevel();
    Hide();
}
