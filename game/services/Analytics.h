#pragma once
// A hub of level and upgrade notices to which analytics adapters subscribe. The map raises
// OnLevelStart, the complete and fail windows OnLevelComplete and OnLevelFail.
#include "engine/core/Action.h"
#include "game/economy/UpgradesWindow.h"

class Analytics {
public:
    // The current level index + 1.
    static inline engine::Action<int> OnLevelStart;
    // The current level index.
    static inline engine::Action<int> OnLevelComplete;
    static inline engine::Action<int> OnLevelFail;
    static inline engine::Action<UpgradesWindow::UpgradeType> OnUpgrade;

    // Drops every subscriber (engine reset).
    static void ResetSharedState() {
        OnLevelStart.Clear();
        OnLevelComplete.Clear();
        OnLevelFail.Clear();
        OnUpgrade.Clear();
    }
};
