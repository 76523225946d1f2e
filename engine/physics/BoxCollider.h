#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    // Full edge lengths in the object's local space.
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& value);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& absScale) const override;

private:
    Vector3 size_{1, 1, 1};
};

} // namespace engine
