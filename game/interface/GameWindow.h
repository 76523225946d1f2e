#pragma once
// The in-play screen layer: floating "+$" and level-up labels over the sculpture, confetti,
// the map buttons' visibility and the first-play tutorial (three hint overlays).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/economy/UpgradesWindow.h"
#include "game/interface/WindowCore.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
class Template;
} // namespace engine
class ChangeLevelButton;

class GameWindow : public WindowCore {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> _confettiEffects;
    // Seconds a floating label stays before it goes back to the pool.
    float _showLabelsDuration = 2.0f;
    const engine::Template* _incomeLabelTemplate = nullptr;
    const engine::Template* _lvlUpLabelTemplate = nullptr;
    engine::Ref<engine::GameObject> _upgradePartTutorial;
    engine::Ref<engine::GameObject> _accelerationTutorial;
    engine::Ref<engine::GameObject> _upgradeMergeTutorial;
    engine::Ref<ChangeLevelButton> _nextMapButton;
    engine::Ref<ChangeLevelButton> _prevMapButton;

    // Plays every confetti effect, in order.
    void ShowConfetti();
    // A level-up label at the screen point where `point` (world space) is seen.
    void ShowLevelUpLabel(const engine::Vector3& point);
    // A "+$value" label at the screen point where `point` (world space) is seen.
    void ShowIncomeLabel(std::uint64_t value, const engine::Vector3& point);

    void HandleUpgrade(UpgradesWindow::UpgradeType type);
    void HandleLevelChanged();

    // The labels spawned by this window and not yet given back.
    const std::vector<engine::Ref<engine::GameObject>>& ActiveLabels() const { return _activeLabels; }

    void Start() override;

private:
    void InitMapButtons();
    engine::GameObject* SpawnLabel(const engine::Template* labelTemplate, const engine::Vector3& point);
    engine::Routine DespawnRoutine(engine::Ref<engine::GameObject> label);
    engine::Routine TutorialRoutine();
    void SubscribeUpgrade();
    void UnsubscribeUpgrade();

    std::vector<engine::Ref<engine::GameObject>> _activeLabels;
};
