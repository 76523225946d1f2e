/*
 * Forwards the static settings calls to the one physics world, which is created on first use.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

Vector3 Physics::gravity() {
    return detail::PhysicsWorld::Get().gravity();
}
void Physics::SetGravity(const Vector3& value) {
    detail::PhysicsWorld::Get().SetGravity(value);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The world stores which layers do collide, so the flag is inverted here and when read back.
    detail::PhysicsWorld::Get().SetLayerCollision(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // Layers outside 0..31 read as ignored.
    return !detail::PhysicsWorld::Get().LayersCollide(layerA, layerB);
}

std::size_t Physics::bodyCount() {
    return detail::PhysicsWorld::Get().bodyCount();
}

} // namespace engine
