/*
 * Turns money, upgrade and level events into clip indices and volumes for Sounds. Start subscribes
 * to three sources and OnDestroy unsubscribes from the same three, skipping those whose instance
 * is missing. The money event carries no amount, so the last level and balance are kept and
 * compared to tell earnings from spending.
 */
#include "game/presentation/GameSounds.h"

#include "engine/core/Time.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/MoneyManager.h"
#include "game/foundation/Saves.h"
#include "game/presentation/Sounds.h"

using Tovalin::Saves::Saves;

void GameSounds::Start() {
    // Taken before subscribing: with the initial level of -1 the first payment would look like a
    // change of level and stay silent.
    Remember();
    if (MoneyManager* money = MoneyManager::Instance())
        money->OnMoneyChange.Add(this, &GameSounds::HandleMoneyChange);
    if (UpgradesWindow* upgrades = UpgradesWindow::Current())
        upgrades->OnUpgrade.Add(this, &GameSounds::HandleUpgrade);
    if (LevelsManager* levels = LevelsManager::Instance())
        levels->OnNewLevelUnlocked.Add(this, &GameSounds::HandleNewLevelUnlocked);
}

void GameSounds::OnDestroy() {
    if (MoneyManager* money = MoneyManager::Instance())
        money->OnMoneyChange.Remove(this, &GameSounds::HandleMoneyChange);
    if (UpgradesWindow* upgrades = UpgradesWindow::Current())
        upgrades->OnUpgrade.Remove(this, &GameSounds::HandleUpgrade);
    if (LevelsManager* levels = LevelsManager::Instance())
        levels->OnNewLevelUnlocked.Remove(this, &GameSounds::HandleNewLevelUnlocked);
}

void GameSounds::Remember() {
    _lastLevel = Saves::Level();
    _lastCoins = Saves::CoinsOnLevel();
}

void GameSounds::HandleMoneyChange() {
    const bool sameLevel = Saves::Level() == _lastLevel;
    const bool earned = sameLevel && Saves::CoinsOnLevel() > _lastCoins;
    // Runs before the returns below, so purchases, level changes and silenced payments also become
    // the baseline for the next comparison.
    Remember();
    if (!earned)
        return;
    const double now = engine::Time::UnscaledNow();
    // With an interval of 0.12, a tick at 10.00 silences payments at 10.05 and 10.10, and one at
    // 10.13 sounds. Silenced payments leave _lastCoinTick alone, so a steady stream keeps ticking.
    if (now - _lastCoinTick < static_cast<double>(_coinInterval))
        return;
    _lastCoinTick = now;
    Play(Sounds::Coin, _coinVolume);
}

void GameSounds::HandleUpgrade(UpgradesWindow::UpgradeType type) {
    switch (type) {
    case UpgradesWindow::UpgradeType::Parts:
        Play(Sounds::Purchase, _purchaseVolume);
        break;
    // With a saved income level of 11, 10 % 10 is 0 and the level-up plays; with 12 the remainder
    // is 1 and the purchase sound plays.
    case UpgradesWindow::UpgradeType::Income:
        // Every tenth income level brings the next base: the level-up says so instead.
        if ((Saves::Data().Upgrades.Income - 1) % 10 == 0)
            Play(Sounds::LevelUp, _levelUpVolume);
        else
            Play(Sounds::Purchase, _purchaseVolume);
        break;
    case UpgradesWindow::UpgradeType::Merge:
        Play(Sounds::Merge, _mergeVolume);
        break;
    }
}

void GameSounds::HandleNewLevelUnlocked() {
    Play(Sounds::MapPurchase, _mapPurchaseVolume);
}

void GameSounds::Play(int clip, float volume) {
    if (Sounds* sounds = Sounds::Instance())
        sounds->PlaySound(clip, volume);
}
