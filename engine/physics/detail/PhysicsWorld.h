#pragma once
// Internal: the Bullet world behind colliders and rigid bodies, stepped in the engine's fixed
// step: colliders and rigid bodies register here, bodies are rebuilt when they change
// (PhysicsBodies.cpp), and contacts are tracked after each step (ContactTracker).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PhysicsBodies.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btCollisionObject;
class btRigidBody;
class btDiscreteDynamicsWorld;
class btTransform;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

namespace detail {

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    // The frame loop's calls: nothing to do while no collider or body ever asked for the world.
    static void StepIfCreated(float dt);
    static void ResetIfCreated();

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    // A new shape; with `forgetPairs` (the trigger flag changed) its contacts start over.
    void ColliderChanged(Collider& c, bool forgetPairs);
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    void RigidbodyChanged(Rigidbody& rb);
    // Builds the rigid body now when a change is waiting for it.
    PhysicsBody* BodyOf(Rigidbody& rb);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    std::size_t bodyCount() const { return bodies_.size(); }

    // The fixed step: rebuild, place, simulate, read back, deliver contacts.
    void Step(float dt);
    void Reset();

private:
    PhysicsWorld();
    struct Impl;
    void MarkDirty(GameObject* owner);
    void RebuildDirty();
    void Rebuild(GameObject& owner);
    void DestroyBody(PhysicsBody* body);
    void DestroyBodiesOf(GameObject& owner);
    PhysicsBody* MakeBody(GameObject& owner, PhysicsBody::Kind kind, Rigidbody* rb,
                          std::vector<Collider*> colliders, bool trigger);
    btCollisionShape* MakeShape(PhysicsBody& body);
    std::unique_ptr<btCollisionObject> MakeRigid(PhysicsBody& body, btCollisionShape* shape,
                                                 const btTransform& start);
    std::unique_ptr<btCollisionObject> MakeStatic(PhysicsBody& body, btCollisionShape* shape,
                                                  const btTransform& start);
    void Place(PhysicsBody& body);
    void ReadBack();
    void RefreshFilters();

    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0, -9.81f, 0};
    std::array<std::uint32_t, 32> layerMasks_{};
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<Ref<GameObject>> dirty_;
    ContactTracker contacts_;
};

} // namespace detail
} // namespace engine
