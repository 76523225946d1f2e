#pragma once
// The upgrades panel: the three upgrades of the current level, their prices, and the broadcast
// of every purchase.
#include "engine/core/Action.h"
#include "game/foundation/DataPreset.h"
#include "game/interface/WindowCore.h"

#include <cstdint>

class UpgradesWindow : public WindowCore {
public:
    enum class UpgradeType { Parts = 0, Income = 1, Merge = 2 };

    // Raised after an upgrade's level has risen, with its type: by a purchase and by an
    // upgrade won with a rewarded video.
    engine::Action<UpgradeType> OnUpgrade;

    // The price of raising `type` from `level` (1 or more) on the current level's sculpture:
    // entry level - 1 of its price table, the last entry past the table's end. 0 while no
    // sculpture is loaded.
    static std::uint64_t GetUpgradeCost(UpgradeType type, int level);

    // The upgrade levels of the current level's record, read without copying the record.
    static Tovalin::Saves::UpgradesPreset CurrentUpgrades();
    // The level of one upgrade there; any type other than Parts and Income reads Merge.
    static int UpgradeLevel(UpgradeType type);

    // The panel of the interface on the scene; null while there is none.
    static UpgradesWindow* Current();

    // Shows the panel only while the game status is Game.
    void Show() override;
};
