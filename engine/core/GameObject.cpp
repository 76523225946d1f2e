/*
 * Creates, activates and destroys objects by passing the work to the World. Instantiate keeps a
 * build open while the template is built and its root is placed, so components wake with the root
 * already in position. The Destroy functions ignore null.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/Template.h"
#include "engine/core/detail/World.h"

namespace engine {

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    return CreateImpl(name, parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateImpl(std::string_view name, Transform* parent,
                                   std::unique_ptr<Transform> transform) {
    return detail::World::Get().NewObject(name, parent, std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
    detail::World::Get().AttachComponent(*this, std::move(component));
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value)
        return;
    activeSelf_ = value;
    detail::World::Get().RefreshActive(*this);
}

// Leaves the build open: the caller must call EndBuild once the root is placed, even when the
// result is null. The Ref yields null if the root was destroyed while the template was being
// built.
static GameObject* BuildTemplate(const Template& original) {
    detail::World& world = detail::World::Get();
    world.BeginBuild();
    GameObject* root = GameObject::Create(original.name());
    Ref<GameObject> guard(root);
    original.Build(*root);
    return guard.Get();
}

GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    GameObject* root = BuildTemplate(original);
    Ref<GameObject> guard(root);
    if (root && parent)
        root->transform()->SetParent(parent, worldPositionStays);
    // Stands outside the null test to balance BeginBuild. Components may wake here and destroy the
    // root, so the result is read through the guard again.
    detail::World::Get().EndBuild();
    return guard.Get();
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    GameObject* root = BuildTemplate(original);
    Ref<GameObject> guard(root);
    if (root) {
        // The parent comes first because attaching with local placement would shift a position
        // already set. Under an unrotated, unscaled parent at x = 5, a requested x = 3 ends as
        // local -2.
        if (parent)
            root->transform()->SetParent(parent, false);
        root->transform()->SetPosition(position);
        root->transform()->SetRotation(rotation);
    }
    detail::World::Get().EndBuild();
    return guard.Get();
}

void Destroy(GameObject* object, float delaySeconds) {
    if (object)
        detail::World::Get().RequestDestroy(*object, delaySeconds);
}
void Destroy(Component* component, float delaySeconds) {
    if (component)
        detail::World::Get().RequestDestroy(*component, delaySeconds);
}
void DestroyImmediate(GameObject* object) {
    if (object)
        detail::World::Get().DestroyNow(*object);
}
void DestroyImmediate(Component* component) {
    if (component)
        detail::World::Get().DestroyNow(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    Transform* root = object->transform()->root();
    if (root != object->transform())
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping the whole hierarchy of " +
                          root->gameObject()->name);
    // The flag is stored on the root alone, so a call on a child keeps the whole hierarchy.
    root->gameObject()->dontDestroyOnLoad_ = true;
}

bool GameObject::isDestroying() const {
    if (destroying_)
        return true;
    // Parents are checked at each query instead of marking the children, so moving a child
    // elsewhere changes its answer at once.
    for (const Transform* t = transform_; t; t = t->parent())
        if (t->gameObject()->destroyRequested_)
            return true;
    return false;
}

} // namespace engine
