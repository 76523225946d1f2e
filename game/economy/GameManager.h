#pragma once
// Gives a new player the price of the first part as coins, or the configured debug coins at
// every start while the debug start is on; the game configuration is reached through it.
#include "engine/core/Ref.h"
#include "game/foundation/SingleReference.h"

class GameConfigSO;
class MoneyManager;

class GameManager : public ORVIK::Common::SingleReference<GameManager> {
public:
    // Set by the scene.
    GameConfigSO* _data = nullptr;
    engine::Ref<MoneyManager> _moneyManager;

    GameConfigSO& Data() const;

    void Start() override;
    // Switches the debug start off, so that it lasts one run.
    void OnDestroy() override;
};
