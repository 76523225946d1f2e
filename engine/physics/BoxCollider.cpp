#include "engine/physics/BoxCollider.h"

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

void BoxCollider::SetSize(const Vector3& value) {
    if (size_ == value)
        return;
    size_ = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& absScale) const {
    const btVector3 half(Extent(size_.x * absScale.x * 0.5f), Extent(size_.y * absScale.y * 0.5f),
                         Extent(size_.z * absScale.z * 0.5f));
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box; small boxes need a smaller one to stay boxes.
    box->setMargin(std::min(0.04f, 0.1f * std::min({half.x(), half.y(), half.z()})));
    return box;
}

} // namespace engine
