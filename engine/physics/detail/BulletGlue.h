#pragma once
// Internal: the Bullet side of the physics world: conversions between the engine's math and
// Bullet's, the overlap filter, and the Bullet world the physics world owns.
#include "engine/core/Math.h"
#include "engine/physics/detail/PhysicsBodies.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Rejects pairs of one owner and pairs on layers that ignore each other.
struct OverlapFilter : btOverlapFilterCallback {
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
    OverlapFilter filter;
};

} // namespace engine::detail
