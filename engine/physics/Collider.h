#pragma once
// Collider: the shape of an object for the physics world. Box, sphere and capsule derive from
// it. A collider takes part while it is enabled on an active object; its shape follows the
// object's world position, rotation and scale at every fixed step.
//
// Bodies. A collider belongs to the nearest live Rigidbody on its object or above it; those
// colliders move as that one body (the solid ones, or the triggers when there are no solid
// ones, form the rigid body; remaining triggers ride along with it). Colliders of a child
// object of a kinematic body follow their own Transforms at every fixed step (an animated
// tentacle tip under its kinematic root); under a dynamic body they keep the placement relative
// to it that they had when the body was built.
// A collider without a Rigidbody above it is static: it is placed from its own Transform at
// every fixed step, so animated objects drag their colliders along. Colliders of one body never
// touch each other. Bodies are built at the next fixed step after a change (or when a Rigidbody
// is first used), and released as soon as a collider or rigid body stops taking part.
//
// Contacts. After every fixed step each overlapping pair of colliders in which one is a
// trigger gets OnTriggerEnter once, OnTriggerStay at every following step, and OnTriggerExit
// at the first step it no longer overlaps; touching solid pairs get OnCollisionEnter/Stay/Exit
// the same way. The steps go to every live component on each collider's object, telling it
// about the other collider. A pair whose collider is disabled, deactivated or destroyed is
// forgotten without an exit, so that no step reaches an object that is going away; when it
// comes back and still overlaps, the pair enters again.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

class btCollisionShape;

namespace engine {

class Rigidbody;
namespace detail {
class PhysicsWorld;
class ContactTracker;
struct PhysicsBody;
} // namespace detail

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // Offset of the shape from the object's origin, in the object's local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);

    // The live rigid body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape at this absolute world scale, centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& absScale) const = 0;
    // Derived classes call this when their size changes.
    void ShapeChanged();

private:
    friend class detail::PhysicsWorld;
    friend class detail::ContactTracker;
    bool isTrigger_ = false;
    Vector3 center_{0, 0, 0};
    // Built by the physics world at the scale it was built for.
    std::unique_ptr<btCollisionShape> shape_;
    Vector3 shapeScale_{0, 0, 0};
    bool registered_ = false;
    detail::PhysicsBody* body_ = nullptr; // owned by the physics world
};

} // namespace engine
