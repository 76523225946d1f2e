/*
 * Loads the level whose number is in the save from the content folder, replaces the previous
 * instance and reports the level start. A missing template leaves CurrentLevel null, and no start
 * is reported.
 */
#include "game/economy/Map.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/economy/Level.h"
#include "game/foundation/Saves.h"
#include "game/services/Analytics.h"

#include <string>

using Tovalin::Saves::Saves;

void Map::Awake() {
    Singleton::Awake();
    LoadLevel();
}

void Map::LoadLevel() {
    if (Level* current = CurrentLevel.Get())
        engine::Destroy(current->gameObject());
    CurrentLevel = nullptr;
    const std::string path = "Levels/Level_" + std::to_string(Saves::Level());
    const engine::Template* level = engine::Templates::Find(path);
    if (!level) {
        engine::Debug::LogWarning("Map: no level template at \"" + path + "\"");
        return;
    }
    engine::GameObject* instance = engine::Instantiate(*level, transform(), false);
    instance->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    instance->transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    CurrentLevel = instance->GetComponent<Level>();
    // Saved levels count from 0 and reported ones from 1, so saved level 0 is reported as 1.
    if (Analytics::OnLevelStart.HasListeners())
        Analytics::OnLevelStart.Invoke(Saves::Level() + 1);
}
