#include "game/economy/LevelsManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/haptics/Haptics.h"
#include "game/economy/Level.h"
#include "game/economy/MoneyManager.h"
#include "game/foundation/GameConfigSO.h"
#include "game/foundation/Saves.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/interface/MoneyHolder.h"
#include "game/sculptures/SculptureCore.h"
#include "game/services/AnalyticsEvents.h"

using Tovalin::Saves::Saves;

namespace {

void UpdateMoneyType() {
    if (MoneyHolder* holder = MoneyHolder::Instance())
        holder->UpdateMoneyType();
}

} // namespace

SculptureCore* LevelsManager::CurrentSculpture() {
    const LevelsManager* levels = Instance();
    const Level* level = levels ? levels->CurrentLevel.Get() : nullptr;
    return level ? level->Sculpture.Get() : nullptr;
}

void LevelsManager::Awake() {
    SingleReference::Awake();
    if (_data && _data->Debug())
        Saves::Level() = _data->Level();
    LoadLevel();
    UpdateMoneyType();
}

void LevelsManager::LoadLevel() {
    if (Level* current = CurrentLevel.Get())
        engine::Destroy(current->gameObject());
    CurrentLevel = nullptr;
    if (_levels.empty())
        return;
    // This is a reference into the save store, so the fallback below also corrects the saved
    // index.
    int& index = Saves::Level();
    if (index < 0 || static_cast<std::size_t>(index) >= _levels.size()) {
        engine::Debug::LogWarning("Level " + std::to_string(index) + " is not one of the " +
                                  std::to_string(_levels.size()) + " levels; loading level 0");
        index = 0;
    }
    engine::GameObject* level =
        engine::Instantiate(*_levels[static_cast<std::size_t>(index)], _levelsContainer.Get(), false);
    CurrentLevel = level->GetComponent<Level>();
}

void LevelsManager::ChangeLevel(int level) {
    // The level being left, as it stands (its sculpture is about to go); written off the frame.
    Saves::SaveInBackground();

    auto& records = Saves::Datas();
    const bool known = level >= 0 && static_cast<std::size_t>(level) < records.size();
    if (known && !records[static_cast<std::size_t>(level)].LevelUnlocked && level >= 1 && _data &&
        static_cast<std::size_t>(level - 1) < _data->LevelsUnlockCost().size())
        if (MoneyManager* money = MoneyManager::Instance())
            money->SpendMoney(_data->LevelsUnlockCost()[static_cast<std::size_t>(level - 1)]);

    Saves::Level() = level >= 0 && static_cast<std::size_t>(level) < _levels.size() ? level : 0;
    LoadLevel();
    engine::Haptics::LightImpact();
    OnLevelChanged.Invoke();
    UpdateMoneyType();
    // The new level, once its sculpture has been rebuilt.
    Saves::RequestSave();

    Tovalin::Saves::DataPreset record = Saves::Data();
    if (record.LevelUnlocked)
        return;
    record.LevelUnlocked = true;
    Saves::Data(record);
    const SculptureCore* sculpture = CurrentSculpture();
    if (MoneyManager* money = MoneyManager::Instance(); money && sculpture)
        money->SetMoney(sculpture->Data().UpgradeCostPart.at(0));
    AnalyticsEvents::SculpturePurchased();
    OnNewLevelUnlocked.Invoke();
}

engine::Routine LevelsManager::QuenbyLevelsEvents() {
    while (true) {
        // The wait comes first, so the counter first rises after a full interval.
        co_await engine::WaitForSeconds(LEVEL_EVENTS_INTERVAL);
        ++Saves::QuenbyEventsLevelCounter();
    }
}
