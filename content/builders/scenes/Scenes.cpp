/*
 * The camera check runs first, so a throw from it leaves neither scene registered.
 */
#include "content/builders/scenes/Scenes.h"

#include "engine/core/SceneManager.h"

namespace content::scenes {

void Register() {
    CheckCameraRig();
    engine::SceneManager::Register(0, "Loading", BuildLoadingScene);
    engine::SceneManager::Register(1, "Game", BuildGameScene);
}

} // namespace content::scenes
