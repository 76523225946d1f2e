/*
 * Turns the authored radius, height and axis into a Bullet capsule under the object's scale. The
 * setters return early on an unchanged value, so ShapeChanged is called only for a real change.
 */
#include "engine/physics/CapsuleCollider.h"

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

void CapsuleCollider::SetRadius(float value) {
    if (radius_ == value)
        return;
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (height_ == value)
        return;
    height_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis value) {
    if (direction_ == value)
        return;
    direction_ = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& absScale) const {
    const int axis = static_cast<int>(direction_);
    // A capsule stays round, so the larger of the two scales across the axis applies: scale (2, 1,
    // 3) along Y turns a radius of 0.5 into 1.5.
    const float across = axis == 0   ? std::max(absScale.y, absScale.z)
                         : axis == 1 ? std::max(absScale.x, absScale.z)
                                     : std::max(absScale.x, absScale.y);
    const float radius = Extent(radius_ * across);
    // Bullet takes the length between the cap centres. At scale 1, height 2 and radius 0.5 leave
    // 1; height 0.8 would leave -0.2 and is held at 0.
    const float cylinder = std::max(0.0f, std::fabs(height_) * absScale[axis] - 2.0f * radius);
    switch (direction_) {
    case Axis::X:
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case Axis::Y:
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    case Axis::Z:
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    }
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

} // namespace engine
