#pragma once
// An analytics adapter on the Analytics hub. It listens to level starts and upgrades and sends
// nothing of its own.
#include "engine/core/Component.h"
#include "game/economy/UpgradesWindow.h"

class Pelo_Analytics : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    void LevelStart(int level);
    void Upgrade(UpgradesWindow::UpgradeType type);
};
