#pragma once
// The one place that changes the coins of the current level (Saves::CoinsOnLevel): after
// every change the money display redraws and OnMoneyChange lets the listeners re-test what
// the player can afford. It keeps no copy of the balance.
#include "engine/core/Action.h"
#include "game/foundation/SingleReference.h"

#include <cstdint>

class MoneyManager : public ORVIK::Common::SingleReference<MoneyManager> {
public:
    // Raised after every change of the balance, inside the money operation.
    engine::Action<> OnMoneyChange;

    // Makes `amount` the current level's balance.
    void SetMoney(std::uint64_t amount);
    // Adds `amount`; a sum past the largest amount stays at the largest amount. Bounces the
    // money display.
    void AddMoney(std::uint64_t amount);
    // Takes `amount` when the balance covers it; otherwise nothing changes and nobody is told.
    void SpendMoney(std::uint64_t amount);
};
