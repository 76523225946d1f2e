/*
 * Changes the balance in a fixed order: store it, redraw the display, then call the listeners, so
 * that both can read the new amount from the save. Only AddMoney bounces the display.
 */
#include "game/economy/MoneyManager.h"

#include "game/foundation/Saves.h"
#include "game/interface/MoneyHolder.h"

#include <limits>

using Tovalin::Saves::Saves;

namespace {

void Redraw(bool bounce) {
    if (MoneyHolder* holder = MoneyHolder::Instance()) {
        holder->Redraw();
        if (bounce)
            holder->DoBounce();
    }
}

} // namespace

void MoneyManager::SetMoney(std::uint64_t amount) {
    Saves::CoinsOnLevel(amount);
    Redraw(false);
    if (OnMoneyChange.HasListeners())
        OnMoneyChange.Invoke();
}

void MoneyManager::AddMoney(std::uint64_t amount) {
    const std::uint64_t balance = Saves::CoinsOnLevel();
    // A balance that would pass the largest amount stays there instead of wrapping round.
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - balance;
    // With room for 5 more, adding 5 fits exactly and adding 10 stores the largest amount.
    Saves::CoinsOnLevel(amount > room ? std::numeric_limits<std::uint64_t>::max() : balance + amount);
    Redraw(true);
    if (OnMoneyChange.HasListeners())
        OnMoneyChange.Invoke();
}

void MoneyManager::SpendMoney(std::uint64_t amount) {
    const std::uint64_t balance = Saves::CoinsOnLevel();
    // An amount equal to the balance passes and leaves 0; a larger one would wrap the unsigned
    // subtraction round.
    if (balance < amount)
        return;
    Saves::CoinsOnLevel(balance - amount);
    Redraw(false);
    if (OnMoneyChange.HasListeners())
        OnMoneyChange.Invoke();
}
