// The bodies: which colliders form which body, building them, placing them before a step.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletGlue.h"

namespace engine::detail {

// The upcast gives null for the plain collision objects of static and riding bodies. DestroyBody
// and SetGravity use that null to tell them apart.
btRigidBody* PhysicsBody::rigid() const {
    return btRigidBody::upcast(object.get());
}

// The first live Rigidbody in component order wins; a disabled one counts as absent.
Rigidbody* LiveRigidbodyOn(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
            if (rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

// The owner is the object whose Rebuild makes the body for this collider, and the key under which
// bodies are found and marked dirty. A collider on a hand below a root with a live Rigidbody gives
// the root; without a Rigidbody on the way up it gives the hand itself.
GameObject* OwnerOf(const Collider& c) {
    for (Transform* t = c.transform(); t; t = t->parent())
        if (LiveRigidbodyOn(*t->gameObject()))
            return t->gameObject();
    return c.gameObject();
}

// Starts at the parent. Rebuild asks this only after finding no live Rigidbody on the object
// itself.
bool HasRigidbodyAbove(const GameObject& object) {
    for (Transform* t = object.transform()->parent(); t; t = t->parent())
        if (LiveRigidbodyOn(*t->gameObject()))
            return true;
    return false;
}

bool LiveCollider(const Component* c) {
    auto* col = dynamic_cast<const Collider*>(c);
    return col && col->isActiveAndEnabled();
}

// Collects depth first, an object's own colliders before those of its children. A child with a
// live Rigidbody ends that branch, since it forms its own body; isOwner exempts the object the
// walk starts from.
void GatherRigidColliders(GameObject& object, bool isOwner, std::vector<Collider*>& out) {
    if (!isOwner && LiveRigidbodyOn(object))
        return;
    for (const auto& c : object.components())
        if (LiveCollider(c.get()))
            out.push_back(static_cast<Collider*>(c.get()));
    for (Transform* child : object.transform()->children())
        if (child->gameObject()->activeInHierarchy())
            GatherRigidColliders(*child->gameObject(), false, out);
}

void PhysicsWorld::DestroyBody(PhysicsBody* body) {
    if (!body)
        return;
    // Links are cleared only where they still point at this body, so a collider or Rigidbody
    // already tied to another body keeps that link.
    for (Collider* c : body->colliders)
        if (c->body_ == body)
            c->body_ = nullptr;
    if (body->rigidbody && body->rigidbody->body_ == body)
        body->rigidbody->body_ = nullptr;
    // The object must leave the Bullet world before pop_back frees it. Rigid bodies have their own
    // call because the world also lists them separately.
    if (btRigidBody* r = body->rigid())
        impl_->world.removeRigidBody(r);
    else
        impl_->world.removeCollisionObject(body->object.get());
    const std::size_t i = body->index;
    // The last body fills the gap, which keeps removal cheap but changes the order. With four
    // bodies, destroying index 1 moves the body at index 3 to 1, and its stored index must follow.
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

// One owner can have two bodies, such as a main body and its riders. Going backwards works with
// the swap in DestroyBody: the body moved into slot i comes from the end and has already been
// looked at.
void PhysicsWorld::DestroyBodiesOf(GameObject& owner) {
    for (std::size_t i = bodies_.size(); i-- > 0;)
        if (i < bodies_.size() && bodies_[i]->owner == &owner)
            DestroyBody(bodies_[i].get());
}

namespace {
// Where a collider's shape sits in its body's compound: relative to the owner's placement.
btTransform LocalPlacement(Collider& c, const Vector3& ownerPos, const Quaternion& ownerRot) {
    Transform* t = c.transform();
    const Quaternion ownerInv = glm::inverse(ownerRot);
    // The centre is scaled, turned and moved into the world, then the owner's position and
    // rotation are taken out again. The owner's scale stays in, as shapes are built at world
    // scale. Without rotation, an owner at (10,0,0) and a collider at (10,2,0) with centre (0,1,0)
    // and scale 2 give (10,4,0) in the world and (0,4,0) locally.
    const Vector3 world = t->position() + t->rotation() * (c.center() * t->lossyScale());
    btTransform local;
    local.setOrigin(ToBt(ownerInv * (world - ownerPos)));
    local.setRotation(ToBt(ownerInv * t->rotation()));
    return local;
}
} // namespace

// The shape of a new body: a bare body's placeholder, a single collider's own shape, or a
// compound of its colliders placed relative to the owner.
btCollisionShape* PhysicsWorld::MakeShape(PhysicsBody& body) {
    for (Collider* c : body.colliders) {
        const Vector3 scale = Abs(c->transform()->lossyScale());
        // The collider owns its shape and keeps it across rebuilds while the scale stays the same.
        // Sizes are absolute, so a mirrored scale of -2 uses the shape for 2.
        if (!c->shape_ || c->shapeScale_ != scale) {
            c->shape_ = c->MakeShape(scale);
            c->shapeScale_ = scale;
        }
    }
    Transform* owner = body.owner->transform();
    const bool rigid = body.kind == PhysicsBody::Kind::Dynamic || body.kind == PhysicsBody::Kind::Kinematic;
    if (body.colliders.empty()) {
        // A rigid body without colliders still falls and spins.
        body.ownShape = std::make_unique<btEmptyShape>();
        return body.ownShape.get();
    }
    // The collider's own shape will do only if it sits on the owner. For a rigid body the centre
    // must also be zero, because ReadBack copies the body's origin straight to the Transform; an
    // off-centre shape needs a compound to keep that origin on the object.
    if (Collider* only = body.colliders.size() == 1 ? body.colliders[0] : nullptr;
        only && only->gameObject() == body.owner && (!rigid || only->center() == Vector3(0))) {
        // A static body is shifted as a whole instead: centre (0,1,0) at scale 2 gives an offset
        // of (0,2,0), which MakeBody and Place turn with the owner and add.
        body.offset = only->center() * owner->lossyScale();
        return only->shape_.get();
    }
    // Child i must stay colliders[i]: Collect maps contact indices and Place updates children by
    // that order.
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.colliders.size()));
    for (Collider* c : body.colliders)
        compound->addChildShape(LocalPlacement(*c, owner->position(), owner->rotation()), c->shape_.get());
    body.ownShape = std::move(compound);
    return body.ownShape.get();
}

// A rigid body (dynamic or kinematic) from its shape.
std::unique_ptr<btCollisionObject> PhysicsWorld::MakeRigid(PhysicsBody& body, btCollisionShape* shape,
                                                           const btTransform& start) {
    Rigidbody* rb = body.rigidbody;
    // Bullet takes zero mass as a body that forces cannot move.
    const float mass = body.kind == PhysicsBody::Kind::Dynamic ? rb->mass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        // An empty shape has no inertia to calculate, so that of a solid unit cube is used: a mass
        // of 6 gives 1 about each axis. RigidbodyChanged must use the same formula.
        if (body.colliders.empty())
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    // No motion state is passed, because Place and ReadBack copy the placements themselves.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = start;
    info.m_linearDamping = rb->drag();
    info.m_angularDamping = rb->angularDrag();
    auto r = std::make_unique<btRigidBody>(info);
    if (body.kind == PhysicsBody::Kind::Kinematic) {
        r->setCollisionFlags(r->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Its Transform moves it from outside, which does not wake a sleeping body.
        r->setActivationState(DISABLE_DEACTIVATION);
    }
    // Contacts are still found and reported, but they push nothing.
    if (body.trigger)
        r->setCollisionFlags(r->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Set before the body is added, as addRigidBody gives the world's gravity to a dynamic body
    // without this flag.
    if (!rb->useGravity())
        r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Collect gets from a Bullet object back to its body through this pointer. It stays valid
    // while bodies_ grows or is reordered, since the bodies are held by pointer.
    r->setUserPointer(&body);
    impl_->world.addRigidBody(r.get(), -1, -1);
    if (!rb->useGravity())
        r->setGravity(btVector3(0, 0, 0));
    rb->body_ = &body;
    return r;
}

// A static collision object (static colliders and riding triggers), placed by its Transform.
std::unique_ptr<btCollisionObject> PhysicsWorld::MakeStatic(PhysicsBody& body, btCollisionShape* shape,
                                                            const btTransform& start) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(start);
    int flags = o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    if (body.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Static bodies here are animated by their Transforms; they must never fall asleep.
    o->forceActivationState(DISABLE_DEACTIVATION);
    o->setUserPointer(&body);
    impl_->world.addCollisionObject(o.get(), -1, -1);
    return o;
}

PhysicsBody* PhysicsWorld::MakeBody(GameObject& owner, PhysicsBody::Kind kind, Rigidbody* rb,
                                    std::vector<Collider*> colliders, bool trigger) {
    auto body = std::make_unique<PhysicsBody>();
    body->kind = kind;
    body->owner = &owner;
    body->rigidbody = rb;
    body->trigger = trigger;
    body->layer = owner.layer;
    body->colliders = std::move(colliders);
    // Also sets the offset, so it must run before the start placement is worked out.
    btCollisionShape* shape = MakeShape(*body);

    Transform* t = owner.transform();
    btTransform start;
    start.setOrigin(ToBt(t->position() + t->rotation() * body->offset));
    start.setRotation(ToBt(t->rotation()));
    // The starting point for Place, which would otherwise take the first step for a move by hand.
    body->lastPosition = t->position();
    body->lastRotation = t->rotation();
    const bool rigid = kind == PhysicsBody::Kind::Dynamic || kind == PhysicsBody::Kind::Kinematic;
    body->object = rigid ? MakeRigid(*body, shape, start) : MakeStatic(*body, shape, start);
    for (Collider* c : body->colliders)
        c->body_ = body.get();
    body->index = bodies_.size();
    bodies_.push_back(std::move(body));
    return bodies_.back().get();
}

void PhysicsWorld::Rebuild(GameObject& owner) {
    // Keep the motion of a rigid body that is being rebuilt.
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    // The velocities have to be read before the old body is destroyed below.
    for (const auto& body : bodies_)
        if (body->owner == &owner && body->kind == PhysicsBody::Kind::Dynamic) {
            linear = body->rigid()->getLinearVelocity();
            angular = body->rigid()->getAngularVelocity();
        }
    DestroyBodiesOf(owner);
    // A destroyed or inactive owner loses its bodies and gets no new ones.
    if (owner.isDestroying() || !owner.activeInHierarchy())
        return;

    std::vector<Collider*> solids, triggers;
    Rigidbody* rb = LiveRigidbodyOn(owner);
    if (rb) {
        std::vector<Collider*> all;
        GatherRigidColliders(owner, true, all);
        for (Collider* c : all)
            (c->isTrigger() ? triggers : solids).push_back(c);
        // The solid colliders form the body, or the triggers when there are no solid ones; the
        // triggers left over ride along.
        const bool onlyTriggers = solids.empty() && !triggers.empty();
        // After the swap, two solids and one trigger give a main body of two and a rider body of
        // one; a lone trigger gives just a main body flagged as trigger. With no colliders at all
        // the main body is still made, on the placeholder shape.
        std::vector<Collider*> riders;
        (onlyTriggers ? solids : riders).swap(triggers);
        const auto kind = rb->isKinematic() ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
        PhysicsBody* main = MakeBody(owner, kind, rb, std::move(solids), onlyTriggers);
        if (kind == PhysicsBody::Kind::Dynamic) {
            main->rigid()->setLinearVelocity(linear);
            main->rigid()->setAngularVelocity(angular);
        }
        // Riders need a separate body because the trigger flag holds for a whole Bullet object.
        if (!riders.empty())
            MakeBody(owner, PhysicsBody::Kind::Rider, nullptr, std::move(riders), true);
        return;
    }
    if (HasRigidbodyAbove(owner))
        return; // its colliders are part of that body
    // Without a Rigidbody only the object's own colliders count; those on children belong to their
    // own owners.
    for (const auto& c : owner.components())
        if (LiveCollider(c.get())) {
            auto* col = static_cast<Collider*>(c.get());
            (col->isTrigger() ? triggers : solids).push_back(col);
        }
    if (!solids.empty())
        MakeBody(owner, PhysicsBody::Kind::Static, nullptr, std::move(solids), false);
    if (!triggers.empty())
        MakeBody(owner, PhysicsBody::Kind::Static, nullptr, std::move(triggers), true);
}

void PhysicsWorld::RebuildDirty() {
    // A scale change means new shapes; a layer change, new pairs.
    for (const auto& body : bodies_) {
        // The layer was copied when the body was made, so a difference means it changed since.
        if (body->layer != body->owner->layer)
            MarkDirty(body->owner);
        for (Collider* c : body->colliders)
            if (Abs(c->transform()->lossyScale()) != c->shapeScale_) {
                // One changed collider is enough, as the whole owner is rebuilt.
                MarkDirty(body->owner);
                break;
            }
    }
    // Rebuilding may mark more owners (never fewer); take them in order until none is left.
    for (std::size_t i = 0; i < dirty_.size(); ++i)
        if (GameObject* owner = dirty_[i].Get())
            Rebuild(*owner);
    dirty_.clear();
}

void PhysicsWorld::Place(PhysicsBody& body) {
    Transform* t = body.owner->transform();
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    // The simulation moves a dynamic body, so its Transform is normally just its result. The
    // rotation test takes the absolute dot product because q and -q are the same rotation.
    if (body.kind == PhysicsBody::Kind::Dynamic) {
        // Only a Transform moved by hand since the last step teleports the body.
        const bool moved = glm::length(position - body.lastPosition) > 1e-5f ||
                           std::fabs(glm::dot(rotation, body.lastRotation)) < 1.0f - 1e-6f;
        if (!moved)
            return;
        // The offset is left out, as it is zero for a rigid body. The velocity is kept, and the
        // body is woken so that it reacts at its new place.
        btTransform x;
        x.setOrigin(ToBt(position));
        x.setRotation(ToBt(rotation));
        body.rigid()->setCenterOfMassTransform(x);
        body.rigid()->activate(true);
        body.lastPosition = position;
        body.lastRotation = rotation;
        return;
    }
    btTransform x;
    // The other kinds take their Transform's placement at every step, whether it changed or not.
    x.setOrigin(ToBt(position + rotation * body.offset));
    x.setRotation(ToBt(rotation));
    body.object->setWorldTransform(x);
    // Colliders on children are animated by their own Transforms (a tentacle's tip under its
    // kinematic root): their shapes follow them inside the compound.
    if (body.ownShape && body.ownShape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        auto* compound = static_cast<btCompoundShape*>(body.ownShape.get());
        bool moved = false;
        for (std::size_t i = 0; i < body.colliders.size(); ++i) {
            const btTransform local = LocalPlacement(*body.colliders[i], position, rotation);
            const btTransform& was = compound->getChildTransform(static_cast<int>(i));
            // Children that have not moved are skipped, so a compound at rest costs no bounds
            // update.
            if (!(local.getOrigin() - was.getOrigin()).fuzzyZero() ||
                std::fabs(local.getRotation().dot(was.getRotation())) < 1.0f - 1e-7f) {
                // The false puts off the bounds, which are then recalculated once after all
                // children are placed.
                compound->updateChildTransform(static_cast<int>(i), local, false);
                moved = true;
            }
        }
        if (moved)
            compound->recalculateLocalAabb();
    }
}

} // namespace engine::detail
