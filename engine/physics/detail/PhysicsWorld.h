#pragma once
// Internal: the Bullet world behind colliders and rigid bodies, stepped in the engine's fixed
// step. Game code never includes this.
//
// Rules for contact delivery: contacts are gathered after the step and delivered from a list,
// so a contact step may enable, disable, move or destroy anything. A collider that stops taking
// part meanwhile drops its pairs, and events still queued for it are skipped.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btCollisionObject;
class btRigidBody;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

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
    struct Pair {
        std::uint64_t idA = 0, idB = 0; // idA < idB
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
        std::array<ContactPoint, 4> contacts{}; // as seen by a
        std::size_t contactCount = 0;
    };
    struct Event {
        enum Kind { Enter, Stay, Exit } kind;
        Pair pair;
        Ref<Collider> a, b;
    };

    void MarkDirty(GameObject* owner);
    void RebuildDirty();
    void Rebuild(GameObject& owner);
    void DestroyBody(PhysicsBody* body);
    void DestroyBodiesOf(GameObject& owner);
    PhysicsBody* MakeBody(GameObject& owner, PhysicsBody::Kind kind, Rigidbody* rb,
                          std::vector<Collider*> colliders, bool trigger);
    void Place(PhysicsBody& body);
    void CollectPairs();
    void Deliver(const Event& e);
    void ForgetPairsOf(const Collider& c);
    void RefreshFilters();

    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0, -9.81f, 0};
    std::array<std::uint32_t, 32> layerMasks_{};
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<Ref<GameObject>> dirty_;
    std::vector<Pair> pairs_;   // overlapping after the last step, sorted by (idA, idB)
    std::vector<Pair> current_; // scratch for the step being gathered
    std::vector<Event> events_;
};

} // namespace detail
} // namespace engine
