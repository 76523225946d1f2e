#include "game/economy/LevelsManager.h"

#include "game/economy/Level.h"

void LevelsManager::Awake() {
    SingleReference::Awake();
}
void LevelsManager::ChangeLevel(int) {}
void LevelsManager::LoadLevel() {}
engine::Routine LevelsManager::QuenbyLevelsEvents() {
    co_return;
}
