#pragma once
// Scenes are built by registered builders, addressed by build index or name. Loading a scene
// destroys every object not kept with DontDestroyOnLoad, builds the new scene and wakes it
// (all Awake/OnEnable before any Start). Loads requested during a frame happen at its end.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct Scene {
    int buildIndex = -1;
    std::string name;
    bool IsValid() const { return buildIndex >= 0; }
};

// A background load. The scene is "loaded" over `SceneManager::simulatedLoadSeconds` of real
// time; progress climbs to 0.9 and stays there until allowSceneActivation, then the scene is
// switched in at the end of that frame, progress becomes 1 and isDone true.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    int sceneBuildIndex() const { return index_; }

private:
    friend class SceneManager;
    int index_ = -1;
    double elapsed_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // Scene builders create their root objects with GameObject::Create or Instantiate.
    static void Register(int buildIndex, std::string name, Builder builder);
    static int sceneCountInBuildSettings();
    static int BuildIndexOf(std::string_view name);

    // Outside a frame the load happens at once; inside one, at its end. False for an unknown
    // scene.
    static bool LoadScene(int buildIndex);
    static bool LoadScene(std::string_view name);
    // nullptr for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene GetActiveScene();

    static inline double simulatedLoadSeconds = 0.3;

private:
    friend class Engine;
    static void EndOfFrame(float unscaledDelta);
    static void Reset();
};

} // namespace engine
