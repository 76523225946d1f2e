#pragma once
// Rigidbody: puts an object's colliders under the physics simulation. A dynamic body is moved
// by gravity, forces and contacts, and its Transform follows the simulation after every fixed
// step; a kinematic body follows its Transform instead and pushes dynamic bodies out of the
// way. Forces added between steps act during the next fixed step; impulses and velocity changes
// act at once. A body made this frame (Instantiate) is put into the simulation on first use,
// so a freshly spawned object can be pushed straight away.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
class PhysicsWorld;
struct PhysicsBody;
} // namespace detail

enum class ForceMode {
    Force,          // mass x distance / time², spread over the next fixed step
    Acceleration,   // like Force, ignoring mass
    Impulse,        // mass x distance / time, at once
    VelocityChange, // like Impulse, ignoring mass
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Values below a small minimum are raised to it: a dynamic body always has mass.
    void SetMass(float value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    // Fractions of the velocity lost per second, 0..1.
    float drag() const { return drag_; }
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);

    // World velocity in units per second; angular velocity in radians per second about world axes.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Torque about world axes.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Torque about the body's own axes.
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `centre`: along the line from the centre lowered by `upwardsModifier`
    // on y to the body, of strength force x (1 - distance / radius), distance measured from the
    // centre itself to the body; nothing at or beyond the radius. A radius of zero or less
    // means no fall-off. A body exactly at the lowered centre is pushed straight up.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    void Changed();
    // The simulated body, built now if a change is waiting; nullptr while not taking part.
    detail::PhysicsBody* Body() const;

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool registered_ = false;
    detail::PhysicsBody* body_ = nullptr; // owned by the physics world
};

} // namespace engine
