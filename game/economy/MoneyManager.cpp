#include "game/economy/MoneyManager.h"

#include "game/foundation/Saves.h"

using Tovalin::Saves::Saves;

void MoneyManager::SetMoney(std::uint64_t amount) {
    Saves::CoinsOnLevel(amount);
    if (OnMoneyChange.HasListeners())
        OnMoneyChange.Invoke();
}

void MoneyManager::AddMoney(std::uint64_t amount) {
    const std::uint64_t balance = Saves::CoinsOnLevel();
    const std::uint64_t sum = balance + amount;
    Saves::CoinsOnLevel(sum < balance ? ~std::uint64_t{0} : sum);
    if (OnMoneyChange.HasListeners())
        OnMoneyChange.Invoke();
}

void MoneyManager::SpendMoney(std::uint64_t amount) {
    const std::uint64_t balance = Saves::CoinsOnLevel();
    if (balance < amount)
        return;
    Saves::CoinsOnLevel(balance - amount);
    if (OnMoneyChange.HasListeners())
        OnMoneyChange.Invoke();
}
