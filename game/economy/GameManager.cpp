#include "game/economy/GameManager.h"

#include "game/foundation/GameConfigSO.h"

#include <stdexcept>

GameConfigSO& GameManager::Data() const {
    if (!_data)
        throw std::logic_error("GameManager has no game configuration");
    return *_data;
}

void GameManager::Start() {}

void GameManager::OnDestroy() {
    if (_data)
        _data->Debug(false);
}
