#include "game/interface/GameWindow.h"

#include "engine/core/GameObject.h"
#include "engine/pool/Pools.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/foundation/UITools.h"

#include <algorithm>

void GameWindow::Start() {}

void GameWindow::ShowConfetti() {
    for (const auto& effect : _confettiEffects)
        if (engine::ParticleSystem* system = effect.Get())
            system->Play();
}

engine::GameObject* GameWindow::SpawnLabel(const engine::Template* labelTemplate,
                                           const engine::Vector3& point) {
    if (!labelTemplate)
        return nullptr;
    engine::Vector3 screen{0, 0, 0};
    if (const engine::Camera* camera = engine::Camera::main()) {
        const engine::Vector3 projected = camera->WorldToScreenPoint(point);
        screen = {projected.x, projected.y, 0.0f};
    }
    engine::GameObject* label = engine::Pools::Spawn(*labelTemplate, screen, engine::Quaternion(1, 0, 0, 0));
    if (!label)
        return nullptr;
    if (std::find(_activeLabels.begin(), _activeLabels.end(), engine::Ref<engine::GameObject>(label)) ==
        _activeLabels.end())
        _activeLabels.emplace_back(label);
    label->transform()->SetParent(transform(), true);
    return label;
}

void GameWindow::ShowIncomeLabel(std::uint64_t value, const engine::Vector3& point) {
    engine::GameObject* label = SpawnLabel(_incomeLabelTemplate, point);
    if (!label)
        return;
    if (engine::Text* text = label->GetComponentInChildren<engine::Text>(true))
        text->text = "+$" + Tovalin::UI::Tools::UITools::ToMoneyFormat(value);
    StartRoutine(DespawnRoutine(label));
}

void GameWindow::ShowLevelUpLabel(const engine::Vector3& point) {
    if (engine::GameObject* label = SpawnLabel(_lvlUpLabelTemplate, point))
        StartRoutine(DespawnRoutine(label));
}

engine::Routine GameWindow::DespawnRoutine(engine::Ref<engine::GameObject> label) {
    co_await engine::WaitForSeconds(_showLabelsDuration);
    auto it = std::find(_activeLabels.begin(), _activeLabels.end(), label);
    if (it == _activeLabels.end())
        co_return;
    _activeLabels.erase(it);
    if (engine::GameObject* object = label.Get())
        engine::Pools::Despawn(object);
}

void GameWindow::HandleUpgrade(UpgradesWindow::UpgradeType) {}

void GameWindow::HandleLevelChanged() {
    StopAllRoutines();
    for (const auto& label : _activeLabels)
        if (engine::GameObject* object = label.Get())
            engine::Pools::Despawn(object);
    _activeLabels.clear();
    UnsubscribeUpgrade();
    InitMapButtons();
}

void GameWindow::InitMapButtons() {}

engine::Routine GameWindow::TutorialRoutine() {
    co_return;
}

void GameWindow::SubscribeUpgrade() {}

void GameWindow::UnsubscribeUpgrade() {}
