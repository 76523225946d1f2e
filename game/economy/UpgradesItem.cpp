#include "game/economy/UpgradesItem.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/MoneyManager.h"
#include "game/foundation/NumberPattern.h"
#include "game/foundation/Saves.h"
#include "game/foundation/UITools.h"
#include "game/interface/RwButton.h"
#include "game/sculptures/SculptureCore.h"
#include "game/services/AdsController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsEvents.h"

using Tovalin::Saves::Saves;

namespace {

// A rewarded video can be offered: one is ready and the first interstitial has been shown.
bool RewardedOffered() {
    return OrvikSDK::Internal::Advertisement::AdvertisementManager::IsRewardedAdReady() &&
           AdsController::FirstInterShown();
}

} // namespace

int UpgradesItem::GetLevel() const {
    return UpgradesWindow::UpgradeLevel(_type);
}

void UpgradesItem::SetLevel(int value) {
    // Works on a copy of the current record, so the change takes effect only when the whole record
    // is written back at the end.
    auto data = Saves::Data();
    switch (_type) {
    case UpgradeType::Parts:
        data.Upgrades.Parts = value;
        break;
    case UpgradeType::Income:
        data.Upgrades.Income = value;
        break;
    default:
        data.Upgrades.Merge = value;
        break;
    }
    Saves::Data(data);
}

std::uint64_t UpgradesItem::GetCost() const {
    return UpgradesWindow::GetUpgradeCost(_type, GetLevel());
}

bool UpgradesItem::LevelIsMax() const {
    if (_type != UpgradeType::Parts)
        return false;
    const SculptureCore* sculpture = LevelsManager::CurrentSculpture();
    return !sculpture || !sculpture->CanAddPart();
}

void UpgradesItem::UpdateInfo() {
    const int level = GetLevel();
    const std::uint64_t cost = UpgradesWindow::GetUpgradeCost(_type, level);
    const bool isMax = LevelIsMax();
    const std::uint64_t balance = Saves::CoinsOnLevel();
    const bool affordable = balance >= cost;

    static const std::string kMax = "MAX";
    const std::string& costText = isMax ? kMax : _costText.Get(cost, [](std::uint64_t c) {
        return "$" + Tovalin::UI::Tools::UITools::ShrinkWorker(c);
    });
    if (engine::Text* label = _costLabel.Get(); label && label->text != costText)
        label->text = costText;

    bool buyable = false;
    bool offerReward = false;
    switch (_type) {
    case UpgradeType::Parts:
        buyable = affordable && !isMax;
        offerReward = !affordable && !isMax;
        break;
    case UpgradeType::Income:
        buyable = UpgradesWindow::UpgradeLevel(UpgradeType::Parts) >= 2 && affordable && !isMax;
        offerReward = !affordable && !isMax;
        break;
    case UpgradeType::Merge: {
        const SculptureCore* sculpture = LevelsManager::CurrentSculpture();
        const bool canMerge = sculpture && sculpture->CanMerge();
        buyable = affordable && canMerge;
        offerReward = !affordable && canMerge;
        break;
    }
    }
    const std::string& levelText = _levelText.Get(level, [this](int l) {
        std::string text = "Lvl ";
        if (_type == UpgradeType::Income) {
            static const NumberPattern oneDecimal(".0");
            const float multiplier = static_cast<float>(l - 1) * 0.1f + 1.0f;
            oneDecimal.AppendTo(text, multiplier, NumberCulture::Current());
        } else {
            text += std::to_string(l);
        }
        return text;
    });
    if (engine::Text* label = _levelLabel.Get(); label && label->text != levelText)
        label->text = levelText;
    if (engine::Button* button = _buyButton.Get())
        button->interactable = buyable;
    if (RwButton* reward = _rwButton.Get())
        reward->Activate(offerReward && RewardedOffered());
}

bool UpgradesItem::Upgrade() {
    SculptureCore* sculpture = LevelsManager::CurrentSculpture();
    if (_type == UpgradeType::Merge) {
        if (!sculpture || !sculpture->StartMergingParts())
            return false;
    } else if (_type == UpgradeType::Parts) {
        // A part that does not come is not paid for: the card may not have heard yet that the
        // sculpture is full.
        if (!sculpture || !sculpture->AddPart(false, 0, false, 0))
            return false;
    }
    return true;
}

void UpgradesItem::Buy() {
    // The price is read before Rise raises the level, since GetCost would then look up the price
    // for the next level. A refused merge returns before any coins are taken.
    const std::uint64_t cost = GetCost();
    if (!Upgrade())
        return;
    if (MoneyManager* money = MoneyManager::Instance())
        money->SpendMoney(cost);
    Rise();
    // Read after Rise, so the analytics event carries the level just reached: buying at level 2
    // reports 3.
    const int level = GetLevel();
    switch (_type) {
    case UpgradeType::Parts:
        AnalyticsEvents::PartPurchased(level);
        break;
    case UpgradeType::Income:
        AnalyticsEvents::IncomeUpgarded(level);
        break;
    case UpgradeType::Merge:
        AnalyticsEvents::PartsMerged(level);
        break;
    }
}

void UpgradesItem::TryUnlockForRewarded() {
    AdsController* ads = AdsController::Instance();
    if (!ads)
        return;
    // The callback may run after this item is gone, so it holds a Ref, tests it when it runs, and
    // does nothing if the item no longer exists.
    engine::Ref<UpgradesItem> self = this;
    ads->ShowRewarded({}, {}, {}, [self] {
        if (UpgradesItem* item = self.Get())
            item->RewardAction();
    });
}

void UpgradesItem::RewardAction() {
    // The same path as Buy, but with no coins taken and no purchase event sent from here.
    if (Upgrade())
        Rise();
}

void UpgradesItem::Rise() {
    SetLevel(GetLevel() + 1);
    Tovalin::Saves::Saves::RequestSave();
    if (engine::Animator* animator = _myAnimator.Get())
        animator->SetTrigger("Bounce");
    engine::Haptics::LightImpact();
    if (UpgradesWindow* window = UpgradesWindow::Current())
        window->OnUpgrade.Invoke(_type);
}

void UpgradesItem::Awake() {
    _myAnimator = GetComponent<engine::Animator>();
}

void UpgradesItem::Start() {
    UpdateInfo();
    // The level's sculpture may start after the cards in this same frame.
    _levelStartRefresh = StartRoutine(RefreshAfterLevelStart());
    if (LevelsManager* levels = LevelsManager::Instance()) {
        levels->OnLevelChanged.Add(this, &UpgradesItem::HandleLevelChanged);
        levels->OnNewLevelUnlocked.Add(this, &UpgradesItem::HandleNewLevelUnlocked);
    }
    if (MoneyManager* money = MoneyManager::Instance())
        money->OnMoneyChange.Add(this, &UpgradesItem::UpdateInfo);
    if (SculptureCore* sculpture = LevelsManager::CurrentSculpture()) {
        sculpture->OnMergeFinished.Add(this, &UpgradesItem::HandleMerge);
        sculpture->OnSculptureDestroyed.Add(this, &UpgradesItem::HandleSculptureDestroy);
    }
    if (UpgradesWindow* window = UpgradesWindow::Current())
        window->OnUpgrade.Add(this, &UpgradesItem::HandleUpgrade);
    if (RwButton* reward = _rwButton.Get())
        reward->OnButtonClick.Add(this, &UpgradesItem::TryUnlockForRewarded);
}

void UpgradesItem::HandleLevelChanged() {
    UpdateInfo();
    if (SculptureCore* sculpture = LevelsManager::CurrentSculpture())
        sculpture->OnMergeFinished.Add(this, &UpgradesItem::HandleMerge);
    if (!gameObject()->activeInHierarchy())
        return;
    StopRoutine(_levelStartRefresh);
    _levelStartRefresh = StartRoutine(RefreshAfterLevelStart());
}

engine::Routine UpgradesItem::RefreshAfterLevelStart() {
    // A sculpture that has not started is still empty: it rebuilds its saved parts when it
    // starts, and nothing tells the items. Until then a full sculpture would look as if it took
    // another part, and one that can merge as if it could not. Objects made this frame start
    // before the next frame's routines run.
    co_await engine::NextFrame();
    UpdateInfo();
}

void UpgradesItem::HandleMerge() {
    UpdateInfo();
}

void UpgradesItem::HandleUpgrade(UpgradeType) {
    UpdateInfo();
}

void UpgradesItem::HandleSculptureDestroy(SculptureCore* sculpture) {
    if (!sculpture)
        return;
    sculpture->OnSculptureDestroyed.Remove(this, &UpgradesItem::HandleSculptureDestroy);
    sculpture->OnMergeFinished.Remove(this, &UpgradesItem::HandleMerge);
}
