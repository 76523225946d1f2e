#include "engine/core/detail/World.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/detail/DelayedCalls.h"
#include "engine/core/detail/RoutineScheduler.h"

#include <algorithm>

namespace engine::detail {

World& World::Get() {
    // Never destroyed: objects leave in a defined order only, by Engine::Reset or a scene
    // change, while every list and service they update still exists. A process that ends
    // without that (exit() from a library, such as Xlib's when the display goes) leaves its
    // objects to the system rather than tearing them down after the statics they update.
    static World& world = *new World();
    return world;
}

const std::vector<Component*>& AllComponents() {
    return World::Get().components();
}

bool Findable(const Component* c) {
    return c && World::Findable(*c);
}

GameObject* World::NewObject(std::string_view name, Transform* parent, std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* object = owned.get();
    object->name.assign(name);
    object->worldIndex_ = objects_.size();
    transform->owner_ = object;
    transform->isTransform_ = true;
    transform->creationOrder_ = nextCreationOrder_++;
    object->transform_ = transform.get();
    // The object owns its transform like any other component, but the transform is not entered in
    // components_, so per-frame steps and notifications do not reach it.
    object->components_.push_back(std::move(transform));
    objects_.push_back(std::move(owned));
    // While a build is open the object is only recorded. Its flag holds back Awake on components
    // attached later, until EndBuild clears it.
    if (buildDepth_ > 0) {
        object->building_ = true;
        built_.emplace_back(object);
    }
    // Provisional for a parented object: SetParent ends in RefreshActive, which recomputes the
    // flag from the parent's state.
    object->activeInHierarchy_ = true;
    if (parent)
        object->transform_->SetParent(parent, false);
    return object;
}

void World::AttachComponent(GameObject& owner, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = &owner;
    c->creationOrder_ = nextCreationOrder_++;
    c->worldIndex_ = components_.size();
    owner.components_.push_back(std::move(component));
    components_.push_back(c);
    if (owner.building_)
        return;
    // An object that existed before the build is recorded when it gains a component, possibly
    // several times. Repeats do no harm, as waking is guarded by awake_ and live_.
    if (buildDepth_ > 0) {
        built_.emplace_back(&owner);
        return;
    }
    if (owner.activeInHierarchy_)
        WakeComponent(*c);
}

void World::BeginBuild() {
    ++buildDepth_;
}

void World::EndBuild() {
    // An inner build only lowers the depth; the outermost one does the waking.
    if (--buildDepth_ > 0)
        return;
    // Roots of what was built: objects whose parent was not built with them. Every flag is
    // cleared before anything wakes, so that an Awake can already find the whole build.
    std::vector<Ref<GameObject>> built;
    // Swapped out so that a build begun by an Awake below records into an empty list.
    built.swap(built_);
    std::vector<GameObject*> roots;
    for (const auto& ref : built) {
        GameObject* o = ref.Get();
        if (!o)
            continue;
        Transform* p = o->transform_->parent_;
        if (!p || !p->owner_->building_)
            roots.push_back(o);
    }
    for (const auto& ref : built)
        if (GameObject* o = ref.Get())
            o->building_ = false;
    // Held as Refs because waking one root may destroy another.
    std::vector<Ref<GameObject>> rootRefs(roots.begin(), roots.end());
    for (const auto& ref : rootRefs)
        if (GameObject* o = ref.Get())
            RefreshActive(*o);
}

void World::ComputeActive(GameObject& object, bool parentActive) {
    object.activeInHierarchy_ = parentActive && object.activeSelf_;
    for (Transform* child : object.transform_->children_)
        ComputeActive(*child->owner_, object.activeInHierarchy_);
}

void World::RefreshActive(GameObject& root) {
    Transform* parent = root.transform_->parent_;
    // Flags for the whole subtree are settled before the first callback, so a callback that looks
    // at another object in it sees the new state.
    ComputeActive(root, parent ? parent->owner_->activeInHierarchy_ : true);
    if (root.activeInHierarchy_)
        WakeTree(root);
    else
        SleepTree(root);
}

void World::WakeComponent(Component& c) {
    if (c.destroying_ || c.owner_->building_)
        return;
    // Awake runs once, even on a disabled component. Such a component stays in the start queue
    // until it becomes live.
    if (!c.awake_) {
        c.awake_ = true;
        startQueue_.emplace_back(&c);
        c.Awake();
    }
    // Tested after Awake, which may itself have disabled the component, deactivated its object or
    // requested its destruction.
    if (c.enabled_ && !c.live_ && c.owner_->activeInHierarchy_ && !c.destroying_) {
        c.live_ = true;
        c.OnEnable();
    }
}

void World::SleepComponent(Component& c) {
    if (c.live_) {
        // Cleared before the callback, so a nested sleep does not call OnDisable a second time.
        c.live_ = false;
        c.OnDisable();
    }
    // Reached even when the component was not live, since a disabled one may still have routines
    // running.
    detail::RoutineScheduler::Get().StopAll(c);
}

void World::Wake(GameObject& object) {
    // Awake may add components or deactivate the object: re-read the size, re-test the flag.
    for (std::size_t i = 0; i < object.components_.size() && object.activeInHierarchy_; ++i) {
        Component* c = object.components_[i].get();
        if (!c->isTransform_)
            WakeComponent(*c);
    }
}

void World::Sleep(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (!c->isTransform_)
            SleepComponent(*c);
    }
}

void World::WakeTree(GameObject& object) {
    if (object.building_ || !object.activeInHierarchy_)
        return;
    // Wake runs callbacks that may free the object; the guard then ends the walk before its
    // children are touched.
    Ref<GameObject> guard(&object);
    Wake(object);
    for (std::size_t i = 0; guard && i < object.transform_->children_.size(); ++i)
        WakeTree(*object.transform_->children_[i]->owner_);
}

void World::SleepTree(GameObject& object) {
    // A callback earlier in the walk may have reactivated this object, in which case its branch is
    // left awake.
    if (object.activeInHierarchy_)
        return;
    Sleep(object);
    for (std::size_t i = 0; i < object.transform_->children_.size(); ++i)
        SleepTree(*object.transform_->children_[i]->owner_);
}

void World::SetComponentEnabled(Component& c, bool value) {
    if (c.enabled_ == value)
        return;
    c.enabled_ = value;
    if (value) {
        // A component that is not yet awake only has its flag changed; WakeComponent acts on it
        // later. Unlike SleepComponent, the disabling branch does not stop routines.
        if (c.awake_ && c.owner_->activeInHierarchy_ && !c.owner_->building_ && !c.destroying_ && !c.live_) {
            c.live_ = true;
            c.OnEnable();
        }
    } else if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
}

// --- destruction ---

void World::MarkDestroying(GameObject& object) {
    object.destroying_ = true;
    for (Transform* child : object.transform_->children_)
        MarkDestroying(*child->owner_);
}

void World::RequestDestroy(GameObject& object, double delay) {
    if (delay > 0) {
        // Due times use the scaled clock: a delay of 2 at a timeScale of 0.5 lasts about 4
        // unscaled seconds.
        delayedDestroys_.push_back({Ref<GameObject>(&object), {}, Time::Now() + delay});
        return;
    }
    // Only the object itself is marked: its hierarchy is taken as it stands at the end of the
    // frame, so a child moved out meanwhile survives.
    if (object.destroyRequested_ || object.destroying_)
        return;
    object.destroyRequested_ = true;
    destroyQueue_.push_back({Ref<GameObject>(&object), {}, 0});
}

void World::RequestDestroy(Component& component, double delay) {
    if (component.isTransform_) {
        Debug::LogWarning("Destroying the Transform component is not allowed; destroy the object instead");
        return;
    }
    if (delay > 0) {
        delayedDestroys_.push_back({{}, Ref<Component>(&component), Time::Now() + delay});
        return;
    }
    if (component.destroying_)
        return;
    // Marked at once, so it can no longer wake or start. It does stay live, so if already started
    // it keeps receiving updates until the flush.
    component.destroying_ = true;
    destroyQueue_.push_back({{}, Ref<Component>(&component), 0});
}

void World::Teardown(GameObject& object) {
    // Pre-order: this object's components, then its children's.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->isTransform_)
            continue;
        c->destroying_ = true;
        c->tornDown_ = true;
        SleepComponent(*c);
        detail::DelayedCalls::Get().Release(*c);
    }
    for (std::size_t i = 0; i < object.transform_->children_.size(); ++i)
        Teardown(*object.transform_->children_[i]->owner_);
}

void World::FreeTree(GameObject& object) {
    // Children are freed first, while the list that names them still exists in this object's
    // transform.
    for (Transform* child : object.transform_->children_)
        FreeTree(*child->owner_);
    for (auto& c : object.components_) {
        // The slot is nulled, not erased, so the indexes stored in other components stay correct
        // and a loop over the list keeps its place.
        if (!c->isTransform_)
            components_[c->worldIndex_] = nullptr;
        detail::RoutineScheduler::Get().StopAll(*c);
    }
    // Moving the pointer out empties the slot first; the object is destroyed when this local goes
    // out of scope.
    std::unique_ptr<GameObject> doomed = std::move(objects_[object.worldIndex_]);
    sweepNeeded_ = true;
}

void World::CallDestroySteps(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        // A component that never woke gets no OnDestroy.
        if (!c->isTransform_ && c->awake_)
            c->OnDestroy();
    }
    for (std::size_t i = 0; i < object.transform_->children_.size(); ++i)
        CallDestroySteps(*object.transform_->children_[i]->owner_);
}

void World::DestroyNow(GameObject& object) {
    Ref<GameObject> guard(&object);
    // The order matters: the whole tree is marked, then disabled, and only then does the first
    // OnDestroy run. The guard is checked after each pass that runs callbacks, since one of them
    // may already have freed the object.
    MarkDestroying(object);
    Teardown(object);
    if (!guard)
        return;
    CallDestroySteps(object);
    if (!guard)
        return;
    // Only the top object needs unlinking, because its descendants are freed together with the
    // lists that refer to them.
    if (Transform* parent = object.transform_->parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), object.transform_));
        object.transform_->parent_ = nullptr;
    }
    FreeTree(object);
}

void World::DestroyNow(Component& component) {
    if (component.isTransform_)
        return;
    Ref<Component> guard(&component);
    component.destroying_ = true;
    component.tornDown_ = true;
    SleepComponent(component);
    detail::DelayedCalls::Get().Release(component);
    if (guard && component.awake_)
        component.OnDestroy();
    if (!guard)
        return;
    detail::RoutineScheduler::Get().StopAll(component);
    components_[component.worldIndex_] = nullptr;
    sweepNeeded_ = true;
    auto& list = component.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    // Held here until its list entry is erased, so the destructor runs when the owner no longer
    // lists the component.
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
}

void World::FlushDestroyed() {
    const double now = Time::Now();
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        PendingDestroy& d = delayedDestroys_[i];
        // The small slack lets an entry fire in a frame whose clock falls just short of the due
        // time through rounding.
        if (now + 1e-5 >= d.due) {
            if (GameObject* o = d.object.Get())
                RequestDestroy(*o, 0);
            else if (Component* c = d.component.Get())
                RequestDestroy(*c, 0);
            // The last entry fills the gap and i stays put, so that entry is tested next. With
            // three entries and the first one due, entry 2 moves to index 0.
            delayedDestroys_[i] = delayedDestroys_.back();
            delayedDestroys_.pop_back();
        } else {
            ++i;
        }
    }
    // OnDestroy may ask for more destruction: keep going until the queue stays empty.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Copied, because requests made during OnDestroy can reallocate the queue.
        PendingDestroy d = destroyQueue_[i];
        if (GameObject* o = d.object.Get())
            DestroyNow(*o);
        else if (Component* c = d.component.Get())
            DestroyNow(*c);
    }
    destroyQueue_.clear();
    Sweep();
}

void World::Sweep() {
    if (!sweepNeeded_)
        return;
    sweepNeeded_ = false;
    // Order is kept while the gaps close: [a, null, b] becomes [a, b], and b's index drops from 2
    // to 1. The stored indexes must be renewed before anything else is freed.
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i)
        objects_[i]->worldIndex_ = i;
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->worldIndex_ = i;
}

void World::DestroySceneObjects() {
    std::vector<Ref<GameObject>> roots;
    for (const auto& o : objects_)
        if (o && !o->transform_->parent_ && !o->dontDestroyOnLoad_)
            roots.emplace_back(o.get());
    for (const auto& r : roots)
        if (GameObject* o = r.Get())
            RequestDestroy(*o, 0);
    FlushDestroyed();
}

void World::DestroyAll() {
    // An OnDestroy may create new objects, so the roots are collected again. The cap of four
    // passes keeps a callback that always creates more from looping forever.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (const auto& o : objects_)
            if (o && !o->transform_->parent_)
                roots.emplace_back(o.get());
        if (roots.empty())
            break;
        for (const auto& r : roots)
            if (GameObject* o = r.Get())
                DestroyNow(*o);
        FlushDestroyed();
    }
    delayedDestroys_.clear();
    destroyQueue_.clear();
    startQueue_.clear();
    built_.clear();
    buildDepth_ = 0;
    Sweep();
}

std::size_t World::objectCount() const {
    // Freed slots stay null until Sweep, so the list's size could be too high.
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

// --- frame phases ---

void World::RunStarts() {
    // Start in creation order. Starts may wake more components; they start in this same phase.
    if (startQueue_.size() > 1)
        std::sort(startQueue_.begin(), startQueue_.end(),
                  [](const Ref<Component>& a, const Ref<Component>& b) {
                      const Component* x = a.Get();
                      const Component* y = b.Get();
                      return (x ? x->creationOrder_ : 0) < (y ? y->creationOrder_ : 0);
                  });
    std::size_t write = 0;
    // The size is re-read because a Start may append entries. Waiting components are packed to the
    // front: with A disabled, B live and C being destroyed, A moves to slot 0, B starts, C is
    // dropped, and the queue shrinks to 1.
    for (std::size_t read = 0; read < startQueue_.size(); ++read) {
        Ref<Component> ref = startQueue_[read];
        Component* c = ref.Get();
        if (!c || c->started_ || c->destroying_)
            continue;
        if (!c->live_) {
            startQueue_[write++] = ref; // disabled or inactive: starts once it is live
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    startQueue_.resize(write);
}

// Per-frame steps reach live components that have started; notifications reach every live one.
void World::RunStep(void (Component::*step)()) {
    // The count is fixed up front, so components added during the step wait for the next one. Each
    // pointer is read afresh by index, since additions may reallocate the list. The list must not
    // shrink meanwhile, so Sweep has to stay outside this loop.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && c->started_)
            (c->*step)();
    }
}

template <class... Args> void World::Notify(void (Component::*step)(Args...), Args... args) {
    // As in RunStep, a component added by one of these callbacks misses the current notification.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->live_)
            (c->*step)(args...);
}

void World::RunUpdates() {
    RunStep(&Component::Update);
}
void World::RunLateUpdates() {
    RunStep(&Component::LateUpdate);
}
void World::RunFixedUpdates() {
    RunStep(&Component::FixedUpdate);
}
void World::NotifyPause(bool paused) {
    Notify(&Component::OnApplicationPause, paused);
}
void World::NotifyFocus(bool focused) {
    Notify(&Component::OnApplicationFocus, focused);
}
void World::NotifyQuit() {
    Notify(&Component::OnApplicationQuit);
}

} // namespace engine::detail
