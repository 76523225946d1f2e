#pragma once
// Internal: the bodies of the physics world and the rules that decide which colliders form
// which body.
//
// A collider belongs to the nearest object at or above it with a live Rigidbody (the owner);
// without one, to its own object, as a static body. A rigid owner's solid colliders form its
// body (its triggers do when it has no solid ones); the remaining triggers ride along in a
// body of their own.
#include "engine/core/Math.h"

#include <cstddef>
#include <memory>
#include <vector>

class btCollisionShape;
class btCollisionObject;
class btRigidBody;

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;

namespace detail {

struct PhysicsBody {
    enum class Kind { Static, Dynamic, Kinematic, Rider };
    Kind kind = Kind::Static;
    GameObject* owner = nullptr; // the object whose Transform places the body
    Rigidbody* rigidbody = nullptr;
    bool trigger = false;
    int layer = 0; // the owner's layer when the body was built
    // Child shape i of a compound is colliders[i]; a single collider may use its own shape.
    std::vector<Collider*> colliders;
    std::unique_ptr<btCollisionShape> ownShape; // compound, or the placeholder of a bare body
    std::unique_ptr<btCollisionObject> object;
    // A single collider's offset from the owner, applied when placing the body.
    Vector3 offset{0, 0, 0};
    // What the Transform said when the simulation last wrote or read it (dynamic bodies).
    Vector3 lastPosition{0, 0, 0};
    Quaternion lastRotation{1, 0, 0, 0};
    std::size_t index = 0; // in PhysicsWorld::bodies_
    btRigidBody* rigid() const;
};

Rigidbody* LiveRigidbodyOn(const GameObject& object);
// The object whose body a collider belongs to.
GameObject* OwnerOf(const Collider& c);
bool HasRigidbodyAbove(const GameObject& object);
bool LiveCollider(const Component* c);
// Colliders of a rigid body: its own object's and those of children down to the next rigid body.
void GatherRigidColliders(GameObject& object, bool isOwner, std::vector<Collider*>& out);

} // namespace detail
} // namespace engine
