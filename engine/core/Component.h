#pragma once
// Component: behaviour attached to a GameObject. The engine calls the lifecycle steps below;
// derived classes override the ones they need. When each runs is fixed by Engine::Tick (see
// Engine.h) and by the creation/destruction rules in GameObject.h.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SmallFunction.h"

#include <string_view>
#include <vector>

namespace engine {

namespace detail {
class World;
}

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    // Runs OnEnable/OnDisable when this changes whether the component is live.
    void SetEnabled(bool value);
    // Enabled, awake and on an active object: the state in which it receives per-frame steps.
    bool isActiveAndEnabled() const { return live_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // --- lifecycle steps ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // --- routines ---
    // Runs the routine at once up to its first wait. Fails (empty handle, a warning) when the
    // object is inactive. The routine stops when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // --- delayed calls ---
    // A one-shot timer on scaled time, keyed by name: invoking the same key again restarts it.
    void Invoke(std::string_view key, float delaySeconds, SmallFunction<void()> fn);
    void CancelInvoke(std::string_view key);
    void CancelInvoke();
    bool IsInvoking(std::string_view key) const;

private:
    friend class GameObject;
    friend class detail::World;
    friend class Transform;
    friend class detail::RoutineScheduler;
    friend class detail::DelayedCalls;

    GameObject* owner_ = nullptr;
    std::uint64_t creationOrder_ = 0;
    std::size_t worldIndex_ = 0;
    bool enabled_ = true;
    bool awake_ = false;      // Awake has run
    bool live_ = false;       // OnEnable ran without a matching OnDisable
    bool started_ = false;    // Start has run
    bool destroying_ = false; // Destroy was called on it, or its object is being destroyed
    bool tornDown_ = false;   // its destruction steps are running
    bool isTransform_ = false;
    int routineCount_ = 0;
    // Delayed-call entries this component owns, so that re-arming finds its timer at once.
    std::vector<std::uint32_t> delayedSlots_;
};

} // namespace engine
