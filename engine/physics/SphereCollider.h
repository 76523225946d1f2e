#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// The radius is scaled by the largest axis of the object's scale, so it stays a sphere.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& absScale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
