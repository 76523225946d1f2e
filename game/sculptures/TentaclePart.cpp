/*
 * Turns touches between the tentacle's trigger colliders and the base into income, and tints all
 * its segments through one material. Awake collects the event sources and makes the segments share
 * that material. OnEnable starts one delayed subscription per source, and OnDisable drops both the
 * waiting and the completed ones. An accepted touch runs from HandleTriggerEnter to the
 * AccrueIncome of the owning sculpture.
 */
#include "game/sculptures/TentaclePart.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/sculptures/ColliderEvents.h"
#include "game/sculptures/SculptureCore.h"

void TentaclePart::Awake() {
    SculpturePart::Awake();
    Animator = GetComponentInChildren<engine::Animator>(true);
    _colEvents.clear();
    for (ColliderEvents* events : GetComponentsInChildren<ColliderEvents>(true))
        _colEvents.emplace_back(events);
    // A tentacle is drawn by one renderer per segment. They all draw the first one's own
    // material, so that the level colour tints the whole tentacle and no other tentacle.
    if (engine::MeshRenderer* first = _renderer.Get()) {
        // Called for its effect, not its result: it must run before materials() is read, so that
        // front() is this renderer's own material and not one shared with other tentacles.
        first->material();
        const auto own = first->materials().front();
        for (engine::MeshRenderer* renderer :
             PartModel()->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (renderer != first)
                renderer->SetSharedMaterial(own);
    }
}

void TentaclePart::OnEnable() {
    for (const auto& events : _colEvents)
        StartRoutine(SubscribeToTriggerRoutine(events));
}

void TentaclePart::OnDisable() {
    // Subscriptions still waiting are dropped with their routines.
    StopAllRoutines();
    // Runs for every live source, including those whose delay had not yet run out and which have
    // no subscription.
    for (const auto& events : _colEvents)
        if (events)
            events->TriggerEnter.Remove(this, &TentaclePart::HandleTriggerEnter);
}

engine::Routine TentaclePart::SubscribeToTriggerRoutine(engine::Ref<ColliderEvents> colEvent) {
    co_await engine::WaitForSeconds(SUBSCRIBE_DELAY);
    // The source can disappear during the wait, so the reference is tested only now.
    if (colEvent)
        colEvent->TriggerEnter.Add(this, &TentaclePart::HandleTriggerEnter);
}

void TentaclePart::HandleTriggerEnter(ColliderEvents&, engine::Collider& other) {
    if (other.gameObject()->layer != engine::Layers::NameToLayer(BASE_LAYER))
        return;
    SculptureCore* sculpture = MySculpture.Get();
    if (!sculpture)
        return;
    const std::uint64_t value = sculpture->Data().GetBasePartIncome(*this);
    const engine::Transform* point = IncomePoint();
    // Without an income point the income is placed at the tentacle's own position.
    sculpture->AccrueIncome(value, point ? point->position() : transform()->position(), this);
}

void TentaclePart::SetColor(const engine::Color& color, float duration, bool force) {
    engine::MeshRenderer* renderer = _renderer.Get();
    engine::Material* material = renderer ? renderer->material() : nullptr;
    if (!material)
        return;
    // A newer colour replaces one still on its way.
    colorTween_.Kill();
    // The older tween is already stopped at this point, so it cannot overwrite a colour that is
    // set at once.
    if (force) {
        material->color = color;
        return;
    }
    colorTween_ = engine::MaterialTweens::Color(this, material, color, duration);
}
