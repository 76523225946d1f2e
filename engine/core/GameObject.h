#pragma once
// GameObject: a named node of the scene with a Transform and a list of components.
//
// Creation. Objects come from templates (Instantiate) or from GameObject::Create. While a
// template or a scene is being built, nothing wakes; when the outermost build ends, every
// component of the new, active hierarchy gets Awake then OnEnable (parent before children,
// in component order), all inside the Instantiate call. A component added to a live, active
// object outside any build wakes inside AddComponent. Components of an inactive hierarchy
// wake on its first activation. Start runs later, in the frame's start phase, before the
// component's first Update.
//
// Destruction. Destroy only marks the object; at the end of the frame its whole hierarchy gets
// OnDisable (live components) then OnDestroy (awake components) and is freed, after which
// every Ref to it is empty. Until then it stays alive and keeps receiving its steps.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
class World;
}

class Template;

class GameObject : public Object {
public:
    // An empty, active object under `parent` (local placement at the origin).
    static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);
    // As Create, with a Transform subclass (the UI's RectTransform) in place of Transform.
    template <class TTransform>
    static GameObject* CreateWith(std::string_view name, Transform* parent = nullptr) {
        static_assert(std::is_base_of_v<Transform, TTransform>);
        return CreateImpl(name, parent, std::make_unique<TTransform>());
    }
    ~GameObject() override;

    std::string name;
    int layer = 0;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform* transform() const { return transform_; }
    template <class TTransform> TTransform* transformAs() const {
        return dynamic_cast<TTransform*>(transform_);
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation wakes the hierarchy (Awake the first time, OnEnable); deactivation runs
    // OnDisable and stops the routines of every component in it.
    void SetActive(bool value);

    // True from Destroy until the end of the frame for the object and whatever is under it; a
    // child moved out of the hierarchy meanwhile is no longer doomed. The object stays alive
    // (updated, found by lookups) until then.
    bool isDestroying() const;
    bool isDontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    template <class T, class... A> T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one Transform");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>())
                return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class detail::World;
    friend class Transform;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject* object);
    GameObject() = default;
    static GameObject* CreateImpl(std::string_view name, Transform* parent,
                                  std::unique_ptr<Transform> transform);
    void Attach(std::unique_ptr<Component> component);

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::size_t worldIndex_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool building_ = false;         // made by a build that has not finished: nothing wakes yet
    bool destroyRequested_ = false; // Destroy was called on it and the end of the frame is due
    bool destroying_ = false;       // its destruction steps are running
    bool dontDestroyOnLoad_ = false;
};

template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}

// --- creation and destruction ---

// Builds the template as a new hierarchy. With a parent, the template's root placement is read
// as local (worldPositionStays false) or as world (true).
GameObject* Instantiate(const Template& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
// Builds the template and places its root at a world position and rotation.
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Takes effect at the end of the frame, or once `delaySeconds` of scaled time have passed.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
// At once, with the same steps as Destroy. For pools and tests; never inside a lifecycle step
// of the object itself.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Keeps the object's root hierarchy when a scene is loaded.
void DontDestroyOnLoad(GameObject* object);

// Scene searches, in creation order. Active objects only unless includeInactive; T may be a
// base class.
template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

namespace detail {
const std::vector<Component*>& AllComponents();
// Live for lookups: until its destruction steps run at the end of the frame.
bool Findable(const Component* c);
} // namespace detail

template <class T> T* FindObjectOfType(bool includeInactive) {
    for (Component* c : detail::AllComponents())
        if (detail::Findable(c) && (includeInactive || c->gameObject()->activeInHierarchy()))
            if (auto* t = dynamic_cast<T*>(c))
                return t;
    return nullptr;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : detail::AllComponents())
        if (detail::Findable(c) && (includeInactive || c->gameObject()->activeInHierarchy()))
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
    return out;
}

} // namespace engine
