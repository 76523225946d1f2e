#pragma once
// Plays the game's sounds on its events, through Sounds: a soft tick for coins earned, a
// purchase, a merge, a level-up at every new base and a fanfare for a map bought.
//
// Coins are earned many times a second on a full sculpture, so their tick is held to one per
// `_coinInterval` seconds of real time: payments in between are silent rather than a buzz. A
// rise of the balance counts as coins earned; a fall (a purchase) and the change of level do
// not.
#include "engine/core/Component.h"
#include "game/economy/UpgradesWindow.h"

#include <cstdint>

class GameSounds : public engine::Component {
public:
    // Authored: the least time between two coin ticks, and each sound's volume.
    float _coinInterval = 0.12f;
    float _coinVolume = 0.35f;
    float _purchaseVolume = 0.7f;
    float _mergeVolume = 0.8f;
    float _levelUpVolume = 0.9f;
    float _mapPurchaseVolume = 1.0f;

    void Start() override;
    void OnDestroy() override;

    void HandleMoneyChange();
    void HandleUpgrade(UpgradesWindow::UpgradeType type);
    void HandleNewLevelUnlocked();

private:
    void Play(int clip, float volume);
    void Remember();

    std::uint64_t _lastCoins = 0;
    int _lastLevel = -1;
    double _lastCoinTick = -1e9;
};
