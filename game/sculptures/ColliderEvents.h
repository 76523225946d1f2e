#pragma once
// Hands the contacts of the collider on its object to whoever subscribes: the tentacles pay
// through it, since their colliders sit on child objects of the part. An event nobody
// listens to costs nothing.
#include "engine/core/Action.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
struct Collision;
} // namespace engine

class ColliderEvents : public engine::Component {
public:
    engine::Action<ColliderEvents&, engine::Collider&> TriggerEnter;
    engine::Action<ColliderEvents&, engine::Collider&> TriggerExit;
    engine::Action<ColliderEvents&, engine::Collider&> TriggerStay;
    engine::Action<ColliderEvents&, const engine::Collision&> CollisionEnter;
    engine::Action<ColliderEvents&, const engine::Collision&> CollisionExit;
    engine::Action<ColliderEvents&, const engine::Collision&> CollisionStay;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
};
