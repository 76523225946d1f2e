#pragma once
// Internal: the set of live objects and the lifecycle machinery shared by GameObject,
// Component, SceneManager and Engine. Game code never includes this.
//
// Rules for iteration: the component list only grows during a frame (destroyed entries are
// nulled and swept at the end of the frame), so phases walk it by index up to the size it had
// when they began; components added meanwhile wait for the next frame.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine::detail {

class World {
public:
    static World& Get();
    static bool Findable(const Component& c) { return !c.tornDown_; }

    GameObject* NewObject(std::string_view name, Transform* parent, std::unique_ptr<Transform> transform);
    void AttachComponent(GameObject& owner, std::unique_ptr<Component> component);

    // Template and scene building: nothing made inside wakes until the outermost EndBuild.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // Recomputes activeInHierarchy below `root` and runs the wake/sleep steps it implies.
    void RefreshActive(GameObject& root);
    void SetComponentEnabled(Component& c, bool value);

    void RequestDestroy(GameObject& object, double delay);
    void RequestDestroy(Component& component, double delay);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    // Frame step 10: due delayed destructions, then everything requested, until nothing is left.
    void FlushDestroyed();
    // Scene change: destroys every root not kept across loads.
    void DestroySceneObjects();
    // Engine reset: destroys everything.
    void DestroyAll();

    // Frame phases.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunFixedUpdates();
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    const std::vector<Component*>& components() const { return components_; }
    std::size_t objectCount() const;

private:
    void Wake(GameObject& object);
    void Sleep(GameObject& object);
    void WakeComponent(Component& c);
    void SleepComponent(Component& c);
    void ComputeActive(GameObject& object, bool parentActive);
    void WakeTree(GameObject& object);
    void SleepTree(GameObject& object);
    void MarkDestroying(GameObject& object);
    void Teardown(GameObject& object);
    void FreeTree(GameObject& object);
    void CallDestroySteps(GameObject& object);
    void Sweep();
    void RunStep(void (Component::*step)());
    template <class... Args> void Notify(void (Component::*step)(Args...), Args... args);

    std::vector<std::unique_ptr<GameObject>> objects_; // creation order, nulls swept at frame end
    std::vector<Component*> components_;               // creation order, no Transforms
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> built_; // objects made during the current build
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due = 0;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> delayedDestroys_;
    std::uint64_t nextCreationOrder_ = 1;
    int buildDepth_ = 0;
    bool sweepNeeded_ = false;
};

} // namespace engine::detail
