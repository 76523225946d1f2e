// The physics world: registration of colliders and rigid bodies, settings, and the fixed step.
#include "engine/physics/detail/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletGlue.h"

namespace engine::detail {

namespace {
// Lives for the whole process once made: components freed during static destruction may still
// ask for it.
PhysicsWorld* g_world = nullptr;
} // namespace

// Creates the world on first use. StepIfCreated and ResetIfCreated go round this, so a program
// without physics does not build a world just to step or reset it.
PhysicsWorld& PhysicsWorld::Get() {
    if (!g_world)
        g_world = new PhysicsWorld();
    return *g_world;
}

void PhysicsWorld::StepIfCreated(float dt) {
    if (g_world)
        g_world->Step(dt);
}

void PhysicsWorld::ResetIfCreated() {
    if (g_world)
        g_world->Reset();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    // All bits set means every layer touches every other. The filter keeps a pointer to these
    // masks and so sees later changes to them.
    layerMasks_.fill(0xffffffffu);
    impl_->filter.masks = &layerMasks_;
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.setGravity(ToBt(gravity_));
}

// --- registration ---

void PhysicsWorld::AddCollider(Collider& c) {
    c.registered_ = true;
    // Nothing is built yet; RebuildDirty or BodyOf does that later.
    MarkDirty(OwnerOf(c));
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    c.registered_ = false;
    contacts_.Forget(c);
    if (PhysicsBody* body = c.body_) {
        // Read first, because DestroyBody frees the body. The owner is marked so that its other
        // colliders get a new body.
        GameObject* owner = body->owner;
        DestroyBody(body);
        MarkDirty(owner);
    }
    // Released only after the body is gone, since the Bullet object or compound points at this
    // shape without owning it.
    c.shape_.reset();
    c.shapeScale_ = Vector3(0);
}

void PhysicsWorld::ColliderChanged(Collider& c, bool forgetPairs) {
    if (!c.registered_)
        return;
    if (forgetPairs)
        contacts_.Forget(c);
    if (PhysicsBody* body = c.body_) {
        GameObject* owner = body->owner;
        DestroyBody(body);
        MarkDirty(owner);
    } else {
        // Without a body the owner has to be looked up from the object tree.
        MarkDirty(OwnerOf(c));
    }
    c.shape_.reset();
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    rb.registered_ = true;
    // The colliders below may belong to other bodies now: drop those and build anew.
    std::vector<Collider*> below;
    GatherRigidColliders(*rb.gameObject(), true, below);
    // DestroyBody clears body_ on all colliders of a body, so one shared by several is destroyed
    // and its owner marked only once.
    for (Collider* c : below)
        if (c->body_) {
            GameObject* owner = c->body_->owner;
            DestroyBody(c->body_);
            MarkDirty(owner);
        }
    MarkDirty(rb.gameObject());
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    rb.registered_ = false;
    std::vector<Collider*> below;
    GatherRigidColliders(*rb.gameObject(), true, below);
    DestroyBodiesOf(*rb.gameObject());
    // Each collider may now belong to a body further up or to its own object, so the owners are
    // looked up one by one.
    for (Collider* c : below)
        MarkDirty(OwnerOf(*c));
    MarkDirty(rb.gameObject());
}

void PhysicsWorld::RigidbodyChanged(Rigidbody& rb) {
    if (!rb.registered_)
        return;
    btRigidBody* body = rb.body_ ? rb.body_->rigid() : nullptr;
    if (!body)
        return;
    if (!rb.isKinematic() && rb.body_->kind == PhysicsBody::Kind::Dynamic) {
        // Mass, drag and gravity can change in place.
        btVector3 inertia(0, 0, 0);
        body->getCollisionShape()->calculateLocalInertia(rb.mass(), inertia);
        // The placeholder shape gives no usable inertia, so the formula from MakeRigid replaces
        // it.
        if (rb.body_->ownShape && rb.body_->colliders.empty())
            inertia = btVector3(1, 1, 1) * (rb.mass() / 6.0f);
        body->setMassProps(rb.mass(), inertia);
        body->updateInertiaTensor();
        body->setDamping(rb.drag(), rb.angularDrag());
        if (rb.useGravity()) {
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(ToBt(gravity_));
        } else {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
        body->activate(true);
        return;
    }
    // Reached when the kinematic setting no longer fits the body, or when it is kinematic: the
    // owner's bodies are dropped and built anew.
    GameObject* owner = rb.body_->owner;
    DestroyBodiesOf(*owner);
    MarkDirty(owner);
}

PhysicsBody* PhysicsWorld::BodyOf(Rigidbody& rb) {
    if (!rb.registered_)
        return nullptr;
    if (!rb.body_) {
        Ref<GameObject> owner(rb.gameObject());
        // Taken off the list first, or the next step would build the same body a second time.
        std::erase_if(dirty_, [&](const Ref<GameObject>& r) { return r == owner; });
        Rebuild(*rb.gameObject());
    }
    return rb.body_;
}

void PhysicsWorld::MarkDirty(GameObject* owner) {
    if (!owner)
        return;
    // Keeps one entry per owner, so several changes before a step cost one rebuild.
    for (const auto& r : dirty_)
        if (r.Get() == owner)
            return;
    dirty_.emplace_back(owner);
}

// --- settings ---

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
    // Bullet's own setGravity passes over sleeping bodies, so each dynamic body that uses gravity
    // is set and woken here.
    for (const auto& body : bodies_)
        if (btRigidBody* r = body->rigid(); r && body->kind == PhysicsBody::Kind::Dynamic)
            if (body->rigidbody && body->rigidbody->useGravity()) {
                r->setGravity(ToBt(g));
                r->activate(true);
            }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    // Both directions are kept equal: for layers 3 and 5, bit 5 of mask 3 and bit 3 of mask 5
    // change together.
    if (collide) {
        layerMasks_[ua] |= 1u << b;
        layerMasks_[ub] |= 1u << a;
    } else {
        layerMasks_[ua] &= ~(1u << b);
        layerMasks_[ub] &= ~(1u << a);
    }
    RefreshFilters();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return (layerMasks_[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::RefreshFilters() {
    // Pairs already found are not filtered again: rebuild everything so they are.
    std::vector<GameObject*> owners;
    // The owners are noted before the bodies that name them are destroyed.
    for (const auto& body : bodies_)
        owners.push_back(body->owner);
    for (GameObject* owner : owners)
        MarkDirty(owner);
    while (!bodies_.empty())
        DestroyBody(bodies_.back().get());
}

// --- the step ---

void PhysicsWorld::Step(float dt) {
    if (dt <= 0)
        return;
    RebuildDirty();
    // With no bodies left, remembered pairs still need one more pass to get their exits.
    if (bodies_.empty() && contacts_.empty())
        return;
    for (const auto& body : bodies_)
        Place(*body);
    // Zero substeps makes Bullet take a single step of exactly dt, with no time carried over.
    impl_->world.stepSimulation(dt, 0, dt);
    // Comes before Deliver, so handlers see the Transforms after the step.
    ReadBack();
    contacts_.Collect(impl_->dispatcher);
    contacts_.Deliver();
}

// Dynamic bodies move their Transforms.
void PhysicsWorld::ReadBack() {
    for (const auto& body : bodies_) {
        if (body->kind != PhysicsBody::Kind::Dynamic)
            continue;
        const btTransform& x = body->rigid()->getWorldTransform();
        Transform* t = body->owner->transform();
        t->SetPosition(FromBt(x.getOrigin()));
        t->SetRotation(FromBt(x.getRotation()));
        // Read back from the Transform, not from Bullet, so that rounding on the way does not look
        // like a move by hand to Place.
        body->lastPosition = t->position();
        body->lastRotation = t->rotation();
    }
}

void PhysicsWorld::Reset() {
    while (!bodies_.empty())
        DestroyBody(bodies_.back().get());
    dirty_.clear();
    contacts_.Clear();
    layerMasks_.fill(0xffffffffu);
    // Sets both the stored value and Bullet's.
    SetGravity({0, -9.81f, 0});
}

} // namespace engine::detail
