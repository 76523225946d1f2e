#include "game/economy/GameManager.h"

#include "game/economy/LevelsManager.h"
#include "game/economy/MoneyManager.h"
#include "game/foundation/GameConfigSO.h"
#include "game/foundation/Saves.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/sculptures/SculptureCore.h"

#include <stdexcept>

using Tovalin::Saves::Saves;

GameConfigSO& GameManager::Data() const {
    if (!_data)
        throw std::logic_error("GameManager has no game configuration");
    return *_data;
}

void GameManager::Start() {
    MoneyManager* money = _moneyManager ? _moneyManager.Get() : MoneyManager::Instance();
    if (!money)
        return;
    const GameConfigSO& config = Data();
    if (!config.Debug() && !Saves::GameStarted() && Saves::CoinsOnLevel() == 0) {
        if (SculptureCore* sculpture = LevelsManager::CurrentSculpture())
            money->SetMoney(sculpture->Data().UpgradeCostPart.at(0));
    } else if (config.Debug()) {
        money->SetMoney(config.Money());
    }
}

void GameManager::OnDestroy() {
    if (_data)
        _data->Debug(false);
}
