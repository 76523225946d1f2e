/*
 * Sends pause, quit and teardown to the same Saves::Save, so one run may save several times; a
 * resume saves nothing.
 */
#include "game/foundation/GameStatusHelper.h"

#include "engine/core/GameObject.h"
#include "game/foundation/Saves.h"

namespace Tovalin::Saves {

void GameStatusHelper::Create() {
    // While the flag is set, further calls add no second helper.
    if (created_)
        return;
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    object->AddComponent<GameStatusHelper>();
    engine::DontDestroyOnLoad(object);
    created_ = true;
}

void GameStatusHelper::OnApplicationPause(bool pause) {
    if (pause)
        Saves::Save();
}

void GameStatusHelper::OnApplicationQuit() {
    Saves::Save();
}

void GameStatusHelper::OnDestroy() {
    Saves::Save();
}

} // namespace Tovalin::Saves
