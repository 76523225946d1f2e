#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A zero or negative authored size gives a tiny shape rather than a degenerate one.
float Extent(float v) {
    return std::max(std::fabs(v), 1e-4f);
}
} // namespace

void SphereCollider::SetRadius(float value) {
    if (radius_ == value)
        return;
    radius_ = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& absScale) const {
    const float scale = std::max({absScale.x, absScale.y, absScale.z});
    return std::make_unique<btSphereShape>(Extent(radius_ * scale));
}

} // namespace engine
