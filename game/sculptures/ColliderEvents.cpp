/*
 * Each contact callback of the engine is passed on to the action of the same kind, along with this
 * component, so a handler subscribed to several colliders can tell which one was touched.
 */
#include "game/sculptures/ColliderEvents.h"

namespace {

// Argument is deduced as const for collisions and non-const for triggers, so one reference
// parameter serves both.
template <class Event, class Argument> void Raise(Event& event, ColliderEvents& self, Argument& argument) {
    if (event.HasListeners())
        event.Invoke(self, argument);
}

} // namespace

void ColliderEvents::OnTriggerEnter(engine::Collider& other) {
    Raise(TriggerEnter, *this, other);
}

void ColliderEvents::OnTriggerExit(engine::Collider& other) {
    Raise(TriggerExit, *this, other);
}

void ColliderEvents::OnTriggerStay(engine::Collider& other) {
    Raise(TriggerStay, *this, other);
}

void ColliderEvents::OnCollisionEnter(const engine::Collision& collision) {
    Raise(CollisionEnter, *this, collision);
}

void ColliderEvents::OnCollisionExit(const engine::Collision& collision) {
    Raise(CollisionExit, *this, collision);
}

void ColliderEvents::OnCollisionStay(const engine::Collision& collision) {
    Raise(CollisionStay, *this, collision);
}
