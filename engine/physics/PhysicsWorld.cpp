#include "engine/physics/detail/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine::detail {

namespace {

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

Rigidbody* LiveRigidbodyOn(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
            if (rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

// The object whose body a collider belongs to: the nearest one with a live rigid body, else
// the collider's own object.
GameObject* OwnerOf(const Collider& c) {
    for (Transform* t = c.transform(); t; t = t->parent())
        if (LiveRigidbodyOn(*t->gameObject()))
            return t->gameObject();
    return c.gameObject();
}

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

// Colliders of a rigid body: its own object's and those of children down to the next rigid body.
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

// Rejects pairs of one owner and pairs on layers that ignore each other.
struct Filter : btOverlapFilterCallback {
    const std::array<std::uint32_t, 32>* masks = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const PhysicsBody*>(
            static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<const PhysicsBody*>(
            static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!a || !b || a->owner == b->owner)
            return false;
        const int la = std::clamp(a->layer, 0, 31);
        const int lb = std::clamp(b->layer, 0, 31);
        return ((*masks)[static_cast<std::size_t>(la)] >> lb) & 1u;
    }
};

// Solid contacts closer than this count as touching, so resting bodies do not flicker in and out.
constexpr float kTouchDistance = 0.01f;

} // namespace

btRigidBody* PhysicsBody::rigid() const {
    return btRigidBody::upcast(object.get());
}

struct PhysicsWorld::Impl {
    Impl() {
        // Spheres against boxes (tentacle tips against the base) by the direct test rather than
        // the general convex one, which spends most of a step on penetration depths.
        sphereBoxSwapped.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &sphereBoxSwapped);
    }
    btDefaultCollisionConfiguration config;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, sphereBoxSwapped;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
};

namespace {
// Lives for the whole process once made: components freed during static destruction may still
// ask for it.
PhysicsWorld* g_world = nullptr;
} // namespace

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
    layerMasks_.fill(0xffffffffu);
    impl_->filter.masks = &layerMasks_;
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.setGravity(ToBt(gravity_));
}

// --- registration ---

void PhysicsWorld::AddCollider(Collider& c) {
    c.registered_ = true;
    MarkDirty(OwnerOf(c));
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    c.registered_ = false;
    ForgetPairsOf(c);
    if (PhysicsBody* body = c.body_) {
        GameObject* owner = body->owner;
        DestroyBody(body);
        MarkDirty(owner);
    }
    c.shape_.reset();
    c.shapeScale_ = Vector3(0);
}

void PhysicsWorld::ColliderChanged(Collider& c, bool forgetPairs) {
    if (!c.registered_)
        return;
    if (forgetPairs)
        ForgetPairsOf(c);
    if (PhysicsBody* body = c.body_) {
        GameObject* owner = body->owner;
        DestroyBody(body);
        MarkDirty(owner);
    } else {
        MarkDirty(OwnerOf(c));
    }
    c.shape_.reset();
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    rb.registered_ = true;
    // The colliders below may belong to other bodies now: drop those and build anew.
    std::vector<Collider*> below;
    GatherRigidColliders(*rb.gameObject(), true, below);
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
    GameObject* owner = rb.body_->owner;
    DestroyBodiesOf(*owner);
    MarkDirty(owner);
}

PhysicsBody* PhysicsWorld::BodyOf(Rigidbody& rb) {
    if (!rb.registered_)
        return nullptr;
    if (!rb.body_) {
        Ref<GameObject> owner(rb.gameObject());
        std::erase_if(dirty_, [&](const Ref<GameObject>& r) { return r == owner; });
        Rebuild(*rb.gameObject());
    }
    return rb.body_;
}

void PhysicsWorld::MarkDirty(GameObject* owner) {
    if (!owner)
        return;
    for (const auto& r : dirty_)
        if (r.Get() == owner)
            return;
    dirty_.emplace_back(owner);
}

// --- settings ---

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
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
    for (const auto& body : bodies_)
        owners.push_back(body->owner);
    for (GameObject* owner : owners)
        MarkDirty(owner);
    while (!bodies_.empty())
        DestroyBody(bodies_.back().get());
}

// --- bodies ---

void PhysicsWorld::DestroyBody(PhysicsBody* body) {
    if (!body)
        return;
    for (Collider* c : body->colliders)
        if (c->body_ == body)
            c->body_ = nullptr;
    if (body->rigidbody && body->rigidbody->body_ == body)
        body->rigidbody->body_ = nullptr;
    if (btRigidBody* r = body->rigid())
        impl_->world.removeRigidBody(r);
    else
        impl_->world.removeCollisionObject(body->object.get());
    const std::size_t i = body->index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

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
    const Vector3 world = t->position() + t->rotation() * (c.center() * t->lossyScale());
    btTransform local;
    local.setOrigin(ToBt(ownerInv * (world - ownerPos)));
    local.setRotation(ToBt(ownerInv * t->rotation()));
    return local;
}
} // namespace

PhysicsBody* PhysicsWorld::MakeBody(GameObject& owner, PhysicsBody::Kind kind, Rigidbody* rb,
                                    std::vector<Collider*> colliders, bool trigger) {
    auto body = std::make_unique<PhysicsBody>();
    body->kind = kind;
    body->owner = &owner;
    body->rigidbody = rb;
    body->trigger = trigger;
    body->layer = owner.layer;
    body->colliders = std::move(colliders);

    for (Collider* c : body->colliders) {
        const Vector3 scale = Abs(c->transform()->lossyScale());
        if (!c->shape_ || c->shapeScale_ != scale) {
            c->shape_ = c->MakeShape(scale);
            c->shapeScale_ = scale;
        }
    }

    const bool rigid = kind == PhysicsBody::Kind::Dynamic || kind == PhysicsBody::Kind::Kinematic;
    btCollisionShape* shape = nullptr;
    if (body->colliders.empty()) {
        // A rigid body without colliders still falls and spins.
        body->ownShape = std::make_unique<btEmptyShape>();
        shape = body->ownShape.get();
    } else if (Collider* only = body->colliders.size() == 1 ? body->colliders[0] : nullptr;
               only && only->gameObject() == &owner && (!rigid || only->center() == Vector3(0))) {
        shape = only->shape_.get();
        body->offset = only->center() * owner.transform()->lossyScale();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body->colliders.size()));
        const Vector3 ownerPos = owner.transform()->position();
        const Quaternion ownerRot = owner.transform()->rotation();
        for (Collider* c : body->colliders)
            compound->addChildShape(LocalPlacement(*c, ownerPos, ownerRot), c->shape_.get());
        shape = compound.get();
        body->ownShape = std::move(compound);
    }

    btTransform start;
    start.setOrigin(ToBt(owner.transform()->position() + owner.transform()->rotation() * body->offset));
    start.setRotation(ToBt(owner.transform()->rotation()));
    body->lastPosition = owner.transform()->position();
    body->lastRotation = owner.transform()->rotation();

    if (rigid) {
        const float mass = kind == PhysicsBody::Kind::Dynamic ? rb->mass() : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            if (body->colliders.empty())
                inertia = btVector3(1, 1, 1) * (mass / 6.0f);
            else
                shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = start;
        info.m_linearDamping = rb->drag();
        info.m_angularDamping = rb->angularDrag();
        auto r = std::make_unique<btRigidBody>(info);
        if (kind == PhysicsBody::Kind::Kinematic) {
            r->setCollisionFlags(r->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            r->setActivationState(DISABLE_DEACTIVATION);
        }
        if (trigger)
            r->setCollisionFlags(r->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (!rb->useGravity())
            r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r->setUserPointer(body.get());
        impl_->world.addRigidBody(r.get(), -1, -1);
        if (!rb->useGravity())
            r->setGravity(btVector3(0, 0, 0));
        body->object = std::move(r);
        rb->body_ = body.get();
    } else {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(start);
        int flags = o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
        if (trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        // Static bodies here are animated by their Transforms; they must never fall asleep.
        o->forceActivationState(DISABLE_DEACTIVATION);
        o->setUserPointer(body.get());
        impl_->world.addCollisionObject(o.get(), -1, -1);
        body->object = std::move(o);
    }
    for (Collider* c : body->colliders)
        c->body_ = body.get();
    body->index = bodies_.size();
    bodies_.push_back(std::move(body));
    return bodies_.back().get();
}

void PhysicsWorld::Rebuild(GameObject& owner) {
    // Keep the motion of a rigid body that is being rebuilt.
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    for (const auto& body : bodies_)
        if (body->owner == &owner && body->kind == PhysicsBody::Kind::Dynamic) {
            linear = body->rigid()->getLinearVelocity();
            angular = body->rigid()->getAngularVelocity();
        }
    DestroyBodiesOf(owner);
    if (owner.isDestroying() || !owner.activeInHierarchy())
        return;

    std::vector<Collider*> solids, triggers;
    Rigidbody* rb = LiveRigidbodyOn(owner);
    if (rb) {
        std::vector<Collider*> all;
        GatherRigidColliders(owner, true, all);
        for (Collider* c : all)
            (c->isTrigger() ? triggers : solids).push_back(c);
        const bool onlyTriggers = solids.empty() && !triggers.empty();
        const auto kind = rb->isKinematic() ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
        PhysicsBody* main =
            MakeBody(owner, kind, rb, onlyTriggers ? std::move(triggers) : std::move(solids), onlyTriggers);
        if (kind == PhysicsBody::Kind::Dynamic) {
            main->rigid()->setLinearVelocity(linear);
            main->rigid()->setAngularVelocity(angular);
        }
        if (!onlyTriggers && !triggers.empty())
            MakeBody(owner, PhysicsBody::Kind::Rider, nullptr, std::move(triggers), true);
        return;
    }
    if (HasRigidbodyAbove(owner))
        return; // its colliders are part of that body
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
        if (body->layer != body->owner->layer)
            MarkDirty(body->owner);
        for (Collider* c : body->colliders)
            if (Abs(c->transform()->lossyScale()) != c->shapeScale_) {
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
    if (body.kind == PhysicsBody::Kind::Dynamic) {
        // Only a Transform moved by hand since the last step teleports the body.
        const bool moved = glm::length(position - body.lastPosition) > 1e-5f ||
                           std::fabs(glm::dot(rotation, body.lastRotation)) < 1.0f - 1e-6f;
        if (!moved)
            return;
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
            if (!(local.getOrigin() - was.getOrigin()).fuzzyZero() ||
                std::fabs(local.getRotation().dot(was.getRotation())) < 1.0f - 1e-7f) {
                compound->updateChildTransform(static_cast<int>(i), local, false);
                moved = true;
            }
        }
        if (moved)
            compound->recalculateLocalAabb();
    }
}

// --- the step ---

void PhysicsWorld::Step(float dt) {
    if (dt <= 0)
        return;
    RebuildDirty();
    if (bodies_.empty() && pairs_.empty())
        return;
    for (const auto& body : bodies_)
        Place(*body);
    impl_->world.stepSimulation(dt, 0, dt);
    for (const auto& body : bodies_) {
        if (body->kind != PhysicsBody::Kind::Dynamic)
            continue;
        const btTransform& x = body->rigid()->getWorldTransform();
        Transform* t = body->owner->transform();
        t->SetPosition(FromBt(x.getOrigin()));
        t->SetRotation(FromBt(x.getRotation()));
        body->lastPosition = t->position();
        body->lastRotation = t->rotation();
    }

    CollectPairs();
    // Enter and stay for the pairs found now, exit for those gone, both lists in key order.
    events_.clear();
    std::size_t i = 0, j = 0;
    auto less = [](const Pair& x, const Pair& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; };
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && less(pairs_[i], current_[j]))) {
            events_.push_back(
                {Event::Exit, pairs_[i], Ref<Collider>(pairs_[i].a), Ref<Collider>(pairs_[i].b)});
            ++i;
        } else if (i == pairs_.size() || less(current_[j], pairs_[i])) {
            events_.push_back(
                {Event::Enter, current_[j], Ref<Collider>(current_[j].a), Ref<Collider>(current_[j].b)});
            ++j;
        } else {
            events_.push_back(
                {Event::Stay, current_[j], Ref<Collider>(current_[j].a), Ref<Collider>(current_[j].b)});
            ++i;
            ++j;
        }
    }
    pairs_.swap(current_);
    for (const Event& e : events_)
        Deliver(e);
    events_.clear();
}

void PhysicsWorld::CollectPairs() {
    current_.clear();
    btCollisionDispatcher& dispatcher = impl_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const auto* b0 = static_cast<const PhysicsBody*>(manifold->getBody0()->getUserPointer());
        const auto* b1 = static_cast<const PhysicsBody*>(manifold->getBody1()->getUserPointer());
        if (!b0 || !b1)
            continue;
        const bool trigger = b0->trigger || b1->trigger;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > (trigger ? 0.0f : kTouchDistance))
                continue;
            auto pick = [](const PhysicsBody* b, int index) -> Collider* {
                if (b->colliders.empty())
                    return nullptr;
                if (b->colliders.size() == 1)
                    return b->colliders[0];
                return index >= 0 && static_cast<std::size_t>(index) < b->colliders.size()
                           ? b->colliders[static_cast<std::size_t>(index)]
                           : nullptr;
            };
            Collider* c0 = pick(b0, point.m_index0);
            Collider* c1 = pick(b1, point.m_index1);
            if (!c0 || !c1)
                continue;
            Pair pair;
            const bool swap = c0->GetInstanceID() > c1->GetInstanceID();
            pair.a = swap ? c1 : c0;
            pair.b = swap ? c0 : c1;
            pair.idA = pair.a->GetInstanceID();
            pair.idB = pair.b->GetInstanceID();
            pair.trigger = trigger;
            if (!trigger) {
                auto velocity = [](const PhysicsBody* b) {
                    const btRigidBody* r = b->rigid();
                    return r ? FromBt(r->getLinearVelocity()) : Vector3(0);
                };
                pair.velocityA = velocity(swap ? b1 : b0);
                pair.velocityB = velocity(swap ? b0 : b1);
                ContactPoint& cp = pair.contacts[0];
                cp.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 to body 0: towards a unless swapped.
                cp.normal = FromBt(point.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
                cp.separation = point.getDistance();
                pair.contactCount = 1;
            }
            current_.push_back(pair);
        }
    }
    std::sort(current_.begin(), current_.end(),
              [](const Pair& x, const Pair& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; });
    // One entry per pair, with up to four of its points.
    std::size_t out = 0;
    for (std::size_t k = 0; k < current_.size(); ++k) {
        if (out > 0 && current_[out - 1].idA == current_[k].idA && current_[out - 1].idB == current_[k].idB) {
            Pair& kept = current_[out - 1];
            if (current_[k].contactCount > 0 && kept.contactCount < kept.contacts.size())
                kept.contacts[kept.contactCount++] = current_[k].contacts[0];
            continue;
        }
        current_[out++] = current_[k];
    }
    current_.resize(out);
}

void PhysicsWorld::Deliver(const Event& e) {
    for (int side = 0; side < 2; ++side) {
        const Ref<Collider>& selfRef = side == 0 ? e.a : e.b;
        const Ref<Collider>& otherRef = side == 0 ? e.b : e.a;
        auto alive = [&] { return selfRef && otherRef && selfRef->registered_ && otherRef->registered_; };
        if (!alive())
            return;
        Collider& self = *selfRef;
        Collider& other = *otherRef;
        Collision collision;
        if (!e.pair.trigger) {
            collision.collider = &other;
            collision.rigidbody = other.attachedRigidbody();
            const Vector3 vSelf = side == 0 ? e.pair.velocityA : e.pair.velocityB;
            const Vector3 vOther = side == 0 ? e.pair.velocityB : e.pair.velocityA;
            collision.relativeVelocity = vOther - vSelf;
            collision.contactCount = e.pair.contactCount;
            for (std::size_t k = 0; k < e.pair.contactCount; ++k) {
                collision.contacts[k] = e.pair.contacts[k];
                if (side == 1)
                    collision.contacts[k].normal = -collision.contacts[k].normal;
            }
        }
        GameObject* object = self.gameObject();
        // Components may be added by a contact step; the new ones are told from the next step.
        const std::size_t count = object->components().size();
        for (std::size_t k = 0; k < count && alive() && k < object->components().size(); ++k) {
            Component* c = object->components()[k].get();
            if (!c->isActiveAndEnabled())
                continue;
            if (e.pair.trigger) {
                switch (e.kind) {
                case Event::Enter:
                    c->OnTriggerEnter(other);
                    break;
                case Event::Stay:
                    c->OnTriggerStay(other);
                    break;
                case Event::Exit:
                    c->OnTriggerExit(other);
                    break;
                }
            } else {
                switch (e.kind) {
                case Event::Enter:
                    c->OnCollisionEnter(collision);
                    break;
                case Event::Stay:
                    c->OnCollisionStay(collision);
                    break;
                case Event::Exit:
                    c->OnCollisionExit(collision);
                    break;
                }
            }
        }
    }
}

void PhysicsWorld::ForgetPairsOf(const Collider& c) {
    std::erase_if(pairs_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

void PhysicsWorld::Reset() {
    while (!bodies_.empty())
        DestroyBody(bodies_.back().get());
    dirty_.clear();
    pairs_.clear();
    current_.clear();
    events_.clear();
    layerMasks_.fill(0xffffffffu);
    SetGravity({0, -9.81f, 0});
}

} // namespace engine::detail
