#pragma once
// What a solid contact tells each side. For the object receiving it, `collider` is the other
// collider and every normal points from the other collider towards this one.
#include "engine/core/Math.h"

#include <array>
#include <cstddef>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float separation = 0; // negative while the shapes overlap
};

struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the other collider's rigid body, if it has one
    GameObject* gameObject() const;
    // Velocity of the other side relative to this one.
    Vector3 relativeVelocity{0, 0, 0};
    // At most four points per pair (none in an exit).
    std::array<ContactPoint, 4> contacts{};
    std::size_t contactCount = 0;
};

} // namespace engine
