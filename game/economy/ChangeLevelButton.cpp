#include "game/economy/ChangeLevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/GameManager.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/MoneyManager.h"
#include "game/foundation/GameConfigSO.h"
#include "game/foundation/Saves.h"
#include "game/foundation/UITools.h"

#include <algorithm>

using Tovalin::Saves::Saves;

void ChangeLevelButton::Awake() {
    for (engine::Button* button : gameObject()->GetComponentsInChildren<engine::Button>()) {
        _buttons.emplace_back(button);
        button->onClick.Add(this, &ChangeLevelButton::HandleButtonClicked);
    }
}

void ChangeLevelButton::OnEnable() {
    const int level = Saves::Level();
    _targetLevel = std::max(0, nextMapButton ? level + 1 : level - 1);
    if (!nextMapButton) {
        SetInteractable(true);
        return;
    }
    const auto& datas = Saves::Datas();
    _unlocked = level < static_cast<int>(datas.size()) - 1 &&
                datas[static_cast<std::size_t>(level) + 1].LevelUnlocked;
    const LevelsManager* levels = LevelsManager::Instance();
    _isActive = levels && _targetLevel < static_cast<int>(levels->Levels().size());
    // Past the last level there is no map to buy: the button shows no price for it.
    if (engine::Text* price = priceText.Get())
        price->gameObject()->SetActive(!_unlocked && _isActive);
    if (!_unlocked) {
        const GameManager* game = GameManager::Instance();
        const std::vector<std::uint64_t>* costs = game ? &game->Data().LevelsUnlockCost() : nullptr;
        const auto index = static_cast<std::size_t>(_targetLevel - 1);
        const bool priced = _isActive && costs && index < costs->size();
        _unlockCost = priced ? (*costs)[index] : 0;
        if (engine::Text* price = priceText.Get())
            price->text =
                priced ? "$" + Tovalin::UI::Tools::UITools::ShrinkWorker(_unlockCost) : std::string();
    }
    if (!_isActive) {
        SetInteractable(false);
        return;
    }
    if (!_unlocked) {
        CheckInteractable();
        if (MoneyManager* money = MoneyManager::Instance())
            money->OnMoneyChange.Add(this, &ChangeLevelButton::HandleMoneyChange);
        return;
    }
    SetInteractable(true);
}

void ChangeLevelButton::OnDisable() {
    // The flag is true only for a next-map button with an existing target, the one case in which
    // OnEnable can have added the listener.
    if (!_isActive)
        return;
    if (MoneyManager* money = MoneyManager::Instance())
        money->OnMoneyChange.Remove(this, &ChangeLevelButton::HandleMoneyChange);
}

void ChangeLevelButton::CheckInteractable() {
    SetInteractable(Saves::CoinsOnLevel() >= _unlockCost);
}

void ChangeLevelButton::SetInteractable(bool value) {
    for (const auto& button : _buttons)
        if (engine::Button* b = button.Get())
            b->interactable = value;
}

bool ChangeLevelButton::Interactable() const {
    return std::any_of(_buttons.begin(), _buttons.end(),
                       [](const engine::Ref<engine::Button>& b) { return b && b->interactable; });
}

void ChangeLevelButton::HandleButtonClicked() {
    gameObject()->SetActive(false);
    if (LevelsManager* levels = LevelsManager::Instance())
        levels->ChangeLevel(_targetLevel);
}

void ChangeLevelButton::HandleMoneyChange() {
    CheckInteractable();
}
