#include "content/builders/scenes/Scenes.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace content::scenes {

namespace {

// Until the loader with its consent prompt exists, the loading scene hands over to the game
// scene as soon as its background load is done.
class LoadGameScene : public engine::Component {
public:
    void Start() override { load_ = engine::SceneManager::LoadSceneAsync(1); }

private:
    std::shared_ptr<engine::AsyncOperation> load_;
};

} // namespace

void BuildLoadingScene() {
    engine::GameObject::Create("Loader")->AddComponent<LoadGameScene>();
}

void BuildGameSceneServices() {}

} // namespace content::scenes
