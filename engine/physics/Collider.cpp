/*
 * Reports a collider's enabling, disabling and changed settings to the physics world, which builds
 * and owns the body made from it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Destruction always runs OnDisable first; this covers a collider freed without waking.
    if (registered_)
        detail::PhysicsWorld::Get().RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value)
        return;
    isTrigger_ = value;
    // The true drops remembered contact pairs, so an overlap that goes on enters again as the
    // other kind.
    detail::PhysicsWorld::Get().ColliderChanged(*this, true);
}

void Collider::SetCenter(const Vector3& value) {
    if (center_ == value)
        return;
    center_ = value;
    ShapeChanged();
}

// The false keeps remembered pairs, so a pair still touching after the rebuild gets a stay, not a
// second enter.
void Collider::ShapeChanged() {
    if (registered_)
        detail::PhysicsWorld::Get().ColliderChanged(*this, false);
}

// Starts on the collider's own object and climbs; disabled rigid bodies are passed over.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                if (rb->isActiveAndEnabled())
                    return rb;
    return nullptr;
}

void Collider::OnEnable() {
    detail::PhysicsWorld::Get().AddCollider(*this);
}
void Collider::OnDisable() {
    detail::PhysicsWorld::Get().RemoveCollider(*this);
}

} // namespace engine
