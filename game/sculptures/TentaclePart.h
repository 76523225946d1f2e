#pragma once
// A tentacle of the medusa: a part that swings in its own animator's loop and pays whenever
// one of its trigger colliders (each with a ColliderEvents) touches the sculpture's base.
//
// Contacts pay only from 0.1 s after the tentacle is enabled (the pool spawning it), so a
// tentacle that appears already touching the base pays nothing for that touch; a tentacle
// given back to the pool drops its subscriptions at once.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/sculptures/SculpturePart.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class Collider;
class GameObject;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
} // namespace engine
class ColliderEvents;
class TentaclePart;

namespace content::sculptures {
void SetTentacleIncomePoint(TentaclePart& tentacle, engine::Transform* point);
// The looks of the tentacle's levels: the segment meshes of each level (in chain order,
// shared by every copy) and the renderers of the tip, which draw a material of their own.
void SetTentacleLooks(TentaclePart& tentacle,
                      std::vector<std::vector<std::shared_ptr<engine::Mesh>>> levelMeshes,
                      const std::vector<engine::MeshRenderer*>& tip);
} // namespace content::sculptures

class TentaclePart : public SculpturePart {
public:
    // How long after being enabled the tentacle starts paying for contacts.
    static constexpr float SUBSCRIBE_DELAY = 0.1f;
    // The physics layer of the objects that pay when touched.
    static constexpr const char* BASE_LAYER = "SculptureBase";

    // The first animator on the tentacle or its children (found at creation).
    engine::Ref<engine::Animator> Animator;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Tints the model's own materials (the body's and the tip's): at once with force, else over
    // `duration` seconds.
    void SetColor(const engine::Color& color, float duration, bool force) override;
    // The segments take the level's meshes (its girth and bands), the body its finish and glow,
    // the tip its own glow.
    void ShowLevel() override;

    // Waits 0.1 s, then pays for the contacts `colEvent` reports.
    engine::Routine SubscribeToTriggerRoutine(engine::Ref<ColliderEvents> colEvent);
    // Pays the base income of the tentacle's level when `other` is on the base's layer.
    void HandleTriggerEnter(ColliderEvents& colEvent, engine::Collider& other);

    const std::vector<engine::Ref<ColliderEvents>>& ColEvents() const { return _colEvents; }

protected:
    friend void content::sculptures::SetTentacleIncomePoint(TentaclePart&, engine::Transform*);
    friend void content::sculptures::SetTentacleLooks(TentaclePart&,
                                                      std::vector<std::vector<std::shared_ptr<engine::Mesh>>>,
                                                      const std::vector<engine::MeshRenderer*>&);

    // Every ColliderEvents on the tentacle or its children, inactive ones included.
    std::vector<engine::Ref<ColliderEvents>> _colEvents;
    // --- authored ---
    // Entry L - 1: the segment meshes of level L, in chain order.
    std::vector<std::vector<std::shared_ptr<engine::Mesh>>> _levelMeshes;
    std::vector<engine::Ref<engine::MeshRenderer>> _tipRenderers;

private:
    // The own material the tip's segments draw; nullptr without a tip of its own.
    engine::Material* TipMaterial() const;
    // The segments' filters in chain order (found at creation).
    std::vector<engine::Ref<engine::MeshFilter>> segments_;
    engine::Tween colorTween_;
    engine::Tween tipColorTween_;
};
