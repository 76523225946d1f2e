#include "content/builders/scenes/Scenes.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace content::scenes {

namespace {

// Until the loader with its consent prompt exists, the loading scene hands over at once.
class LoadGameScene : public engine::Component {
public:
    void Start() override { engine::SceneManager::LoadScene(1); }
};

} // namespace

void BuildLoadingScene() {
    engine::GameObject::Create("Loader")->AddComponent<LoadGameScene>();
}

void BuildGameSceneServices() {}

} // namespace content::scenes
