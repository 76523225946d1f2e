#pragma once
// One upgrade's item on the upgrades panel: its price and level, a buy button usable only
// when the purchase is possible and affordable, and a reward button that offers the upgrade
// for a rewarded video when the player is short of coins.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/economy/UpgradesWindow.h"
#include "game/foundation/UITools.h"

#include <cstdint>
#include <string>

namespace engine {
class Animator;
class Button;
class Text;
} // namespace engine
class RwButton;
class SculptureCore;

class UpgradesItem : public engine::Component {
public:
    using UpgradeType = UpgradesWindow::UpgradeType;

    UpgradeType _type = UpgradeType::Parts;
    engine::Ref<engine::Text> _costLabel;
    engine::Ref<engine::Text> _levelLabel;
    // Its click runs Buy (bound by the scene builder).
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<RwButton> _rwButton;

    UpgradeType Type() const { return _type; }

    // Recomputes the labels and the buttons from the current state.
    void UpdateInfo();
    // The buy button's action.
    void Buy();
    // The reward button's action: asks for a rewarded video that grants the upgrade.
    void TryUnlockForRewarded();

    void Awake() override;
    void Start() override;

private:
    int GetLevel() const;
    void SetLevel(int value);
    std::uint64_t GetCost() const;
    bool LevelIsMax() const;
    // What the upgrade does to the sculpture; false when a merge was refused or no part came.
    bool Upgrade();
    // The level rise and its feedback and broadcast.
    void Rise();
    void RewardAction();

    void HandleLevelChanged();
    void HandleNewLevelUnlocked() {}
    void HandleMerge();
    void HandleUpgrade(UpgradeType type);
    void HandleSculptureDestroy(SculptureCore* sculpture);
    // One more refresh once the level's sculpture has rebuilt its parts (at launch and after a
    // level change).
    engine::Routine RefreshAfterLevelStart();

    engine::Ref<engine::Animator> _myAnimator;
    engine::RoutineHandle _levelStartRefresh;

    // Every coin brings a refresh, and the price and level it shows seldom change.
    Tovalin::UI::Tools::TextMemo<std::uint64_t> _costText;
    Tovalin::UI::Tools::TextMemo<int> _levelText;
};
