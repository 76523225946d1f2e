/*
 * Turns the contacts Bullet found in a step into enter, stay and exit calls on components. Collect
 * reads the manifolds into a sorted list with one entry per collider pair. Deliver then compares
 * that list with the pairs of the step before, makes it the new remembered set and hands each
 * difference to Tell, which calls both sides, so Collect has to run first. Handlers may disable or
 * destroy colliders, so events hold references that are checked again before each call, and Forget
 * drops a collider's pairs without an exit.
 */
#include "engine/physics/detail/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletGlue.h"

#include <algorithm>

namespace engine::detail {

namespace {
// Solid contacts closer than this count as touching, so resting bodies do not flicker in and out.
constexpr float kTouchDistance = 0.01f;

// The component steps, by event kind (Enter, Stay, Exit).
constexpr std::array<void (Component::*)(Collider&), 3> kTriggerSteps = {
    &Component::OnTriggerEnter, &Component::OnTriggerStay, &Component::OnTriggerExit};
constexpr std::array<void (Component::*)(const Collision&), 3> kCollisionSteps = {
    &Component::OnCollisionEnter, &Component::OnCollisionStay, &Component::OnCollisionExit};
} // namespace

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const auto* b0 = static_cast<const PhysicsBody*>(manifold->getBody0()->getUserPointer());
        const auto* b1 = static_cast<const PhysicsBody*>(manifold->getBody1()->getUserPointer());
        // Collision objects without a PhysicsBody behind them take no part in events.
        if (!b0 || !b1)
            continue;
        const bool trigger = b0->trigger || b1->trigger;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // A trigger needs real overlap, a solid pair only closeness: at a distance of 0.005
            // solids count as touching and a trigger does not.
            if (point.getDistance() > (trigger ? 0.0f : kTouchDistance))
                continue;
            auto pick = [](const PhysicsBody* b, int index) -> Collider* {
                if (b->colliders.empty())
                    return nullptr;
                // A body with one collider needs no index. With several, the index is the
                // compound's child number, which matches the place in `colliders` because
                // MakeShape adds the children in that order.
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
            // The lower instance id becomes a, so a pair has the same key whichever way round
            // Bullet reports it: ids 12 and 7 give a = 7 and b = 12.
            const bool swap = c0->GetInstanceID() > c1->GetInstanceID();
            pair.a = swap ? c1 : c0;
            pair.b = swap ? c0 : c1;
            pair.idA = pair.a->GetInstanceID();
            pair.idB = pair.b->GetInstanceID();
            pair.trigger = trigger;
            if (!trigger) {
                // Only the linear velocity is taken, so spin does not count; an object that is no
                // btRigidBody is at rest.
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
    // Sorting puts entries of one pair side by side for the merge below and gives Deliver the
    // order it walks in.
    std::sort(current_.begin(), current_.end(), KeyLess);
    // One entry per pair, with up to four of its points.
    std::size_t out = 0;
    for (std::size_t k = 0; k < current_.size(); ++k) {
        // Three points of one pair become one entry with contactCount 3; a fifth point is dropped.
        // Trigger entries carry no points.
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

// Walks two sorted lists side by side. With (1,2) and (1,5) remembered and (1,5) and (3,4) found
// now, the result is an exit for (1,2), a stay for (1,5) and an enter for (3,4).
void ContactTracker::Deliver() {
    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && KeyLess(pairs_[i], current_[j]))) {
            events_.push_back(
                {Kind::Exit, pairs_[i], Ref<Collider>(pairs_[i].a), Ref<Collider>(pairs_[i].b)});
            ++i;
        } else if (i == pairs_.size() || KeyLess(current_[j], pairs_[i])) {
            events_.push_back(
                {Kind::Enter, current_[j], Ref<Collider>(current_[j].a), Ref<Collider>(current_[j].b)});
            ++j;
        } else {
            events_.push_back(
                {Kind::Stay, current_[j], Ref<Collider>(current_[j].a), Ref<Collider>(current_[j].b)});
            ++i;
            ++j;
        }
    }
    // Swapped before any handler runs, so that a Forget caused by a handler edits the new set and
    // the collider does not come back as a stay.
    pairs_.swap(current_);
    for (const Event& e : events_)
        Tell(e);
    events_.clear();
}

void ContactTracker::Tell(const Event& e) {
    // The kind is the index into both step tables, so its values must keep their order.
    const auto step = static_cast<std::size_t>(e.kind);
    for (int side = 0; side < 2; ++side) {
        const Ref<Collider>& selfRef = side == 0 ? e.a : e.b;
        const Ref<Collider>& otherRef = side == 0 ? e.b : e.a;
        auto alive = [&] { return selfRef && otherRef && selfRef->registered_ && otherRef->registered_; };
        // Ends the whole event: if the first side's handler disabled either collider, the second
        // side is not told.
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
            // With a moving at (2,0,0) and b at rest, a is told (-2,0,0) and b is told (2,0,0).
            collision.relativeVelocity = vOther - vSelf;
            collision.contactCount = e.pair.contactCount;
            for (std::size_t k = 0; k < e.pair.contactCount; ++k) {
                collision.contacts[k] = e.pair.contacts[k];
                // Stored normals point towards a, so b gets them reversed.
                if (side == 1)
                    collision.contacts[k].normal = -collision.contacts[k].normal;
            }
        }
        GameObject* object = self.gameObject();
        // Components may be added by a contact step; the new ones are told from the next step.
        const std::size_t count = object->components().size();
        // Handlers can also remove components, so the size is read again each time and the
        // component is fetched by index.
        for (std::size_t k = 0; k < count && alive() && k < object->components().size(); ++k) {
            Component* c = object->components()[k].get();
            if (!c->isActiveAndEnabled())
                continue;
            if (e.pair.trigger)
                (c->*kTriggerSteps[step])(other);
            else
                (c->*kCollisionSteps[step])(collision);
        }
    }
}

void ContactTracker::Forget(const Collider& c) {
    // Only the remembered set is edited; events already queued for this collider are stopped by
    // the check in Tell.
    std::erase_if(pairs_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

void ContactTracker::Clear() {
    pairs_.clear();
    current_.clear();
    events_.clear();
}

} // namespace engine::detail
