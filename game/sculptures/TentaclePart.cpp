#include "game/sculptures/TentaclePart.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/sculptures/ColliderEvents.h"
#include "game/sculptures/SculptureCore.h"

#include <algorithm>

void TentaclePart::Awake() {
    SculpturePart::Awake();
    Animator = GetComponentInChildren<engine::Animator>(true);
    _colEvents.clear();
    for (ColliderEvents* events : GetComponentsInChildren<ColliderEvents>(true))
        _colEvents.emplace_back(events);
    // A tentacle is drawn by one renderer per segment. They all draw the first one's own
    // material, so that the level colour tints the whole tentacle and no other tentacle; the
    // tip's segments draw another own material, which can glow apart from the body.
    const auto isTip = [this](const engine::MeshRenderer* renderer) {
        return std::any_of(_tipRenderers.begin(), _tipRenderers.end(),
                           [renderer](const auto& tip) { return tip.Get() == renderer; });
    };
    if (engine::MeshRenderer* first = _renderer.Get()) {
        first->material();
        const auto own = first->materials().front();
        const std::shared_ptr<engine::Material> tip = own->Clone();
        for (engine::MeshRenderer* renderer :
             PartModel()->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (renderer != first)
                renderer->SetSharedMaterial(isTip(renderer) ? tip : own);
    }
    segments_.clear();
    if (engine::Transform* model = PartModel())
        for (engine::MeshFilter* filter :
             model->gameObject()->GetComponentsInChildren<engine::MeshFilter>(true))
            segments_.emplace_back(filter);
}

engine::Material* TentaclePart::TipMaterial() const {
    for (const auto& tip : _tipRenderers)
        if (tip && tip.Get() != _renderer.Get())
            return tip->sharedMaterial();
    return nullptr;
}

void TentaclePart::ShowLevel() {
    SculpturePart::ShowLevel();
    const PartLevelLook look = LevelLook();
    if (!_levelMeshes.empty()) {
        const std::size_t index = Level > 1 ? static_cast<std::size_t>(Level - 1) : 0;
        const auto& meshes = _levelMeshes[std::min(index, _levelMeshes.size() - 1)];
        for (std::size_t i = 0; i < segments_.size() && i < meshes.size(); ++i)
            if (engine::MeshFilter* filter = segments_[i].Get(); filter && filter->sharedMesh() != meshes[i])
                filter->SetSharedMesh(meshes[i]);
    }
    if (engine::Material* tip = TipMaterial()) {
        tip->metallic = look.metallic;
        tip->glow = std::max(look.glow, look.tipGlow);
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
    const auto tint = [&](engine::Material* material, engine::Tween& tween) {
        if (!material)
            return;
        // A newer colour replaces one still on its way.
        tween.Kill();
        if (force)
            material->color = color;
        else
            tween = engine::MaterialTweens::Color(this, material, color, duration);
    };
    engine::MeshRenderer* renderer = _renderer.Get();
    tint(renderer ? renderer->material() : nullptr, colorTween_);
    tint(TipMaterial(), tipColorTween_);
}
