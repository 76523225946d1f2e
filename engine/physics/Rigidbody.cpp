/*
 * Stores a body's settings and passes velocities, forces and torques on to the Bullet body that
 * simulates it. The setters for settings change a field and report through Changed, while
 * everything about motion fetches the Bullet body through Body() on each call, since a rebuild can
 * replace it. An unregistered component has no body: it reads zero velocity, counts as asleep and
 * ignores pushes. Velocity setters, forces and torques also do nothing on a kinematic body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {
// Above zero because Bullet treats a mass of zero as a static body, which forces cannot move.
constexpr float kMinMass = 1e-7f;
btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
} // namespace

Rigidbody::Rigidbody() = default;

// PhysicsBody keeps a raw pointer to its Rigidbody, so a component that is still registered has to
// leave the world before its memory goes.
Rigidbody::~Rigidbody() {
    if (registered_)
        detail::PhysicsWorld::Get().RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() {
    detail::PhysicsWorld::Get().AddRigidbody(*this);
}
void Rigidbody::OnDisable() {
    detail::PhysicsWorld::Get().RemoveRigidbody(*this);
}

void Rigidbody::Changed() {
    detail::PhysicsWorld::Get().RigidbodyChanged(*this);
}

// Callable from the const getters, yet the fetch can build the body, so even reading a velocity
// may do that work.
detail::PhysicsBody* Rigidbody::Body() const {
    return registered_ ? detail::PhysicsWorld::Get().BodyOf(const_cast<Rigidbody&>(*this)) : nullptr;
}

void Rigidbody::SetMass(float value) {
    // Raised before the comparison, so a second SetMass(0) finds 1e-7 already stored and reports
    // no change.
    value = std::max(value, kMinMass);
    if (mass_ == value)
        return;
    mass_ = value;
    Changed();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value)
        return;
    isKinematic_ = value;
    Changed();
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity_ == value)
        return;
    useGravity_ = value;
    Changed();
}

void Rigidbody::SetDrag(float value) {
    drag_ = std::clamp(value, 0.0f, 1.0f);
    Changed();
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = std::clamp(value, 0.0f, 1.0f);
    Changed();
}

Vector3 Rigidbody::velocity() const {
    auto* body = Body();
    return body ? FromBt(body->rigid()->getLinearVelocity()) : Vector3(0);
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (auto* body = Body(); body && !isKinematic_) {
        body->rigid()->setLinearVelocity(ToBt(value));
        // Bullet does not move a sleeping body, so the new velocity would have no effect until
        // something woke it.
        body->rigid()->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    auto* body = Body();
    return body ? FromBt(body->rigid()->getAngularVelocity()) : Vector3(0);
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (auto* body = Body(); body && !isKinematic_) {
        body->rigid()->setAngularVelocity(ToBt(value));
        body->rigid()->activate(true);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    auto* body = Body();
    if (!body || isKinematic_)
        return;
    btRigidBody* r = body->rigid();
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        r->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides a force by the mass, so multiplying first cancels it: 2 on a mass of 4
        // becomes a force of 8 and still accelerates the body by 2.
        r->applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        r->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        r->setLinearVelocity(r->getLinearVelocity() + f);
        break;
    }
    r->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform()->rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    auto* body = Body();
    if (!body || isKinematic_)
        return;
    btRigidBody* r = body->rigid();
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        r->applyTorque(t);
        break;
    case ForceMode::Impulse:
        r->applyTorqueImpulse(t);
        break;
    // Mass-free modes act as if the body had unit inertia about the torque's axis.
    case ForceMode::Acceleration:
        // Inverting the inverse inertia gives the inertia itself, which cancels Bullet's own
        // division: with an inertia of 4, a value of 2 becomes a torque of 8 and an angular
        // acceleration of 2.
        r->applyTorque(r->getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::VelocityChange:
        r->setAngularVelocity(r->getAngularVelocity() + t);
        break;
    }
    r->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform()->rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vector3 position = transform()->position();
    const float distance = glm::length(position - centre);
    float strength = force;
    if (radius > 0) {
        if (distance >= radius)
            return;
        // Linear fall-off: a force of 10 with radius 5 at distance 2 leaves 10 x (1 - 0.4) = 6.
        strength *= 1.0f - distance / radius;
    }
    // Only the direction uses the lowered centre. With the centre at the origin, a modifier of 1
    // and the body at (3, 0, 0), the push runs along (3, 1, 0) and so gains lift.
    const Vector3 lowered = centre - Vector3(0, upwardsModifier, 0);
    Vector3 direction = position - lowered;
    const float length = glm::length(direction);
    direction = length > 1e-6f ? direction / length : Vector3(0, 1, 0);
    AddForce(direction * strength, mode);
}

bool Rigidbody::IsSleeping() const {
    auto* body = Body();
    return !body || !body->rigid()->isActive();
}

void Rigidbody::WakeUp() {
    if (auto* body = Body())
        body->rigid()->activate(true);
}

} // namespace engine
