/*
 * Keeps a table of scene builders and switches scenes by destroying the current objects and
 * running the chosen builder. Inside a frame LoadScene only records an index, and LoadSceneAsync
 * queues an operation whenever it is called; EndOfFrame turns both into builds. The table, active
 * scene and waiting loads share one state.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Time.h"

#include "engine/core/Debug.h"
#include "engine/core/detail/World.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct Entry {
    std::string name;
    SceneManager::Builder builder;
};
struct State {
    std::map<int, Entry> scenes;
    Scene active;
    int pendingIndex = -1;
    std::vector<std::shared_ptr<AsyncOperation>> operations;
};
State& S() {
    static State state;
    return state;
}

void Build(int index) {
    State& s = S();
    detail::World& world = detail::World::Get();
    world.DestroySceneObjects();
    // at() throws for an unregistered index, so the load functions check the table first.
    const Entry& entry = s.scenes.at(index);
    // Set before the builder runs, so that GetActiveScene already names the new scene there.
    s.active = Scene{index, entry.name};
    world.BeginBuild();
    entry.builder();
    world.EndBuild();
}
} // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    S().scenes[buildIndex] = Entry{std::move(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(S().scenes.size());
}

int SceneManager::BuildIndexOf(std::string_view name) {
    // Names may repeat; the map is ordered, so the lowest index wins.
    for (const auto& [index, entry] : S().scenes)
        if (entry.name == name)
            return index;
    return -1;
}

bool SceneManager::LoadScene(int buildIndex) {
    State& s = S();
    if (!s.scenes.count(buildIndex)) {
        Debug::LogWarning("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return false;
    }
    // One index is kept, so the last request in a frame replaces earlier ones.
    if (Time::insideFrame())
        s.pendingIndex = buildIndex;
    else
        Build(buildIndex);
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogWarning("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    return LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    State& s = S();
    if (!s.scenes.count(buildIndex)) {
        Debug::LogWarning("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->index_ = buildIndex;
    // The queue shares ownership, so the load continues even if the caller drops its pointer.
    s.operations.push_back(op);
    return op;
}

Scene SceneManager::GetActiveScene() {
    return S().active;
}

void SceneManager::EndOfFrame(float unscaledDelta) {
    State& s = S();
    if (s.pendingIndex >= 0) {
        // Cleared before building, so that a load requested by the builder is not wiped
        // afterwards.
        const int index = std::exchange(s.pendingIndex, -1);
        Build(index);
    }
    if (s.operations.empty())
        return;
    // Only the oldest background load makes progress, as one loading thread would.
    auto op = s.operations.front();
    op->elapsed_ += unscaledDelta;
    const double fraction = simulatedLoadSeconds > 0 ? op->elapsed_ / simulatedLoadSeconds : 1.0;
    // With 0.3 s to load, 0.15 s elapsed gives a progress of 0.45.
    op->progress_ = static_cast<float>(std::min(0.9, 0.9 * fraction));
    // An operation held back here stays at the front and blocks those queued behind it.
    if (fraction >= 1.0 && op->allowSceneActivation) {
        s.operations.erase(s.operations.begin());
        Build(op->index_);
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

void SceneManager::Reset() {
    State& s = S();
    // Registered scenes survive a reset; only the active scene and waiting loads go.
    s.active = {};
    s.pendingIndex = -1;
    s.operations.clear();
}

} // namespace engine
