#include "game/interface/GameWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/pool/Pools.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/ChangeLevelButton.h"
#include "game/economy/GameManager.h"
#include "game/economy/LevelsManager.h"
#include "game/foundation/GameConfigSO.h"
#include "game/foundation/Saves.h"
#include "game/foundation/UITools.h"
#include "game/interface/Interface.h"
#include "game/interface/LabelPlacement.h"
#include "game/interface/WelcomeBack.h"
#include "game/sculptures/SculptureCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Tovalin::Saves::Saves;

namespace {

// The comparison is strict: with a threshold of 10, income level 10 is not enough and 11 is.
// Without a game manager the answer is false, so the next-map button is not switched on.
bool IncomePastNextMapThreshold() {
    const GameManager* game = GameManager::Instance();
    return game && UpgradesWindow::CurrentUpgrades().Income > game->Data().IncomeLevelForNextMap();
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(value);
}

} // namespace

GameWindow* GameWindow::Current() {
    const Interface* ui = Interface::Instance();
    return ui ? ui->Windows().Game.Get() : nullptr;
}

void GameWindow::Start() {
    if (Saves::Level() == 0)
        StartRoutine(TutorialRoutine());
    InitMapButtons();
    if (LevelsManager* levels = LevelsManager::Instance()) {
        levels->OnLevelChanged.Add(this, &GameWindow::HandleLevelChanged);
        levels->OnNewLevelUnlocked.Add(this, &GameWindow::HandleNewLevelUnlocked);
    }
}

void GameWindow::ShowConfetti() {
    for (const auto& effect : _confettiEffects)
        if (engine::ParticleSystem* system = effect.Get())
            system->Play();
}

GameWindow::Band GameWindow::LabelsBand() const {
    Band band{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    if (const engine::RectTransform* rect = _labelsBandTop.Get())
        band.top = rect->GetWorldBounds().yMax();
    for (const auto& card : _labelsBandBottom)
        if (const engine::RectTransform* rect = card.Get())
            band.bottom = std::min(band.bottom, rect->GetWorldBounds().yMin());
    return band;
}

engine::GameObject* GameWindow::SpawnLabel(const engine::Template* labelTemplate,
                                           const engine::Vector3& point, const Band& band) {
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
    // Under the window the label keeps where it was spawned, at its authored size in the
    // interface (keeping its world scale would undo the canvas's scaling to the screen), or
    // smaller in a short band.
    label->transform()->SetParent(transform(), true);
    float size = 1.0f;
    const float canvasScale = std::abs(transform()->lossyScale().y);
    if (_labelsFullSizeBand > 0.0f && canvasScale > 0.0f && std::isfinite(band.bottom - band.top))
        size = std::clamp((band.bottom - band.top) / canvasScale / _labelsFullSizeBand,
                          std::min(_labelsLeastScale, 1.0f), 1.0f);
    label->transform()->SetLocalScale({size, size, 1.0f});
    return label;
}

void GameWindow::ShowIncomeLabel(std::uint64_t value, const engine::Vector3& point) {
    const Band band = LabelsBand();
    engine::GameObject* label = SpawnLabel(_incomeLabelTemplate, point, band);
    if (!label)
        return;
    // A level-up is news; the income labels that keep coming are drawn under it.
    std::erase_if(_levelUpLabels, [](const auto& l) { return !l || !l->activeSelf(); });
    for (const auto& levelUp : _levelUpLabels)
        levelUp->transform()->SetAsLastSibling();
    if (engine::Text* text = Parts(label).text.Get()) {
        text->text = _incomeText.Get(
            value, [](std::uint64_t v) { return "+$" + Tovalin::UI::Tools::UITools::ToMoneyFormat(v); });
    }
    PlaceLabel(label, band, true);
    StartRoutine(DespawnRoutine(label));
}

const GameWindow::LabelParts& GameWindow::Parts(engine::GameObject* label) {
    if (auto it = _labelParts.find(label->GetInstanceID()); it != _labelParts.end() && it->second.text)
        return it->second;
    std::erase_if(_labelParts, [](const auto& entry) { return !entry.second.text; });
    LabelParts& parts = _labelParts[label->GetInstanceID()];
    parts.text = label->GetComponentInChildren<engine::Text>(true);
    parts.placement = label->GetComponent<LabelPlacement>();
    return parts;
}

void GameWindow::PlaceLabel(engine::GameObject* label, const Band& band, bool clearOfOthers) {
    LabelPlacement* placement = Parts(label).placement.Get();
    if (!placement)
        return;
    _othersScratch.clear();
    if (clearOfOthers) {
        for (const auto& other : _activeLabels) {
            engine::GameObject* object = other.Get();
            if (!object || object == label || !object->activeSelf() ||
                std::find(_levelUpLabels.begin(), _levelUpLabels.end(), other) != _levelUpLabels.end())
                continue;
            if (const LabelPlacement* p = Parts(object).placement.Get())
                _othersScratch.push_back(p);
        }
    }
    placement->Place(_othersScratch, band.top, band.bottom);
}

void GameWindow::ShowLevelUpLabel(const engine::Vector3& point) {
    const Band band = LabelsBand();
    if (engine::GameObject* label = SpawnLabel(_lvlUpLabelTemplate, point, band)) {
        if (std::find(_levelUpLabels.begin(), _levelUpLabels.end(), engine::Ref<engine::GameObject>(label)) ==
            _levelUpLabels.end())
            _levelUpLabels.emplace_back(label);
        // It is news: drawn over the income labels, it keeps its place and only the band's.
        PlaceLabel(label, band, false);
        StartRoutine(DespawnRoutine(label));
    }
}

void GameWindow::ShowTapRipple(engine::Vector2 screenPoint) {
    engine::GameObject* ripple = _tapRipple.Get();
    if (!ripple)
        return;
    ripple->transform()->SetPosition({screenPoint.x, screenPoint.y, 0.0f});
    ripple->SetActive(true);
    if (auto* animator = ripple->GetComponent<engine::Animator>())
        animator->Play("Ripple", 0, 0.0f);
}

void GameWindow::HandleNewLevelUnlocked() {
    ShowConfetti();
}

engine::Routine GameWindow::DespawnRoutine(engine::Ref<engine::GameObject> label) {
    co_await engine::WaitForSeconds(_showLabelsDuration);
    auto it = std::find(_activeLabels.begin(), _activeLabels.end(), label);
    // A label no longer listed has already been given back, and despawning it again could take it
    // from a later use.
    if (it == _activeLabels.end())
        co_return;
    _activeLabels.erase(it);
    if (engine::GameObject* object = label.Get())
        engine::Pools::Despawn(object);
}

void GameWindow::HandleUpgrade(UpgradesWindow::UpgradeType type) {
    if (type != UpgradesWindow::UpgradeType::Income || !IncomePastNextMapThreshold())
        return;
    // The threshold needs to be noticed only once per level, so later upgrades no longer call this
    // handler.
    UnsubscribeUpgrade();
    if (ChangeLevelButton* next = _nextMapButton.Get())
        next->gameObject()->SetActive(true);
}

void GameWindow::HandleLevelChanged() {
    // Stops the pending despawn routines and the tutorial. The labels those routines would have
    // returned must therefore be returned by the loop below.
    StopAllRoutines();
    for (const auto& label : _activeLabels)
        if (engine::GameObject* object = label.Get())
            engine::Pools::Despawn(object);
    _activeLabels.clear();
    // Removed before InitMapButtons, which adds the handler again if the new level's threshold is
    // not yet passed.
    UnsubscribeUpgrade();
    InitMapButtons();
}

void GameWindow::InitMapButtons() {
    if (IncomePastNextMapThreshold()) {
        // Off and on again, so that the button works out its target, price and state afresh.
        if (ChangeLevelButton* next = _nextMapButton.Get()) {
            next->gameObject()->SetActive(false);
            next->gameObject()->SetActive(true);
        }
    } else {
        SubscribeUpgrade();
    }
    if (ChangeLevelButton* prev = _prevMapButton.Get())
        prev->gameObject()->SetActive(Saves::Level() > 0);
}

engine::Routine GameWindow::TutorialRoutine() {
    // A hint waits while the welcome-back window is up.
    if (Saves::TutorStep() == 1) {
        if (WelcomeBack::HoldsHints())
            co_await engine::WaitUntil([] { return !WelcomeBack::HoldsHints(); });
        SetActive(_upgradePartTutorial, true);
        co_await engine::WaitUntil([] { return UpgradesWindow::CurrentUpgrades().Parts > 1; });
        SetActive(_upgradePartTutorial, false);
        Saves::TutorStep() += 1;
    }
    co_await engine::WaitForSeconds(5.0f);
    if (WelcomeBack::HoldsHints())
        co_await engine::WaitUntil([] { return !WelcomeBack::HoldsHints(); });
    SetActive(_accelerationTutorial, true);
    co_await engine::WaitUntil([] {
        const SculptureCore* sculpture = SculptureCore::Instance();
        return sculpture && sculpture->AccelerationValue > 1.0f;
    });
    SetActive(_accelerationTutorial, false);
    if (Saves::TutorStep() != 2)
        co_return;
    co_await engine::WaitUntil([] {
        const SculptureCore* sculpture = SculptureCore::Instance();
        const std::uint64_t price = UpgradesWindow::GetUpgradeCost(UpgradesWindow::UpgradeType::Merge,
                                                                   UpgradesWindow::CurrentUpgrades().Merge);
        return Saves::CoinsOnLevel() >= price && sculpture && sculpture->CanMerge();
    });
    if (WelcomeBack::HoldsHints())
        co_await engine::WaitUntil([] { return !WelcomeBack::HoldsHints(); });
    SetActive(_upgradeMergeTutorial, true);
    co_await engine::WaitUntil([] { return UpgradesWindow::CurrentUpgrades().Merge > 1; });
    SetActive(_upgradeMergeTutorial, false);
    Saves::TutorStep() += 1;
}

void GameWindow::SubscribeUpgrade() {
    if (UpgradesWindow* upgrades = UpgradesWindow::Current())
        upgrades->OnUpgrade.Add(this, &GameWindow::HandleUpgrade);
}

void GameWindow::UnsubscribeUpgrade() {
    if (UpgradesWindow* upgrades = UpgradesWindow::Current())
        upgrades->OnUpgrade.Remove(this, &GameWindow::HandleUpgrade);
}
