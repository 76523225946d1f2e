#pragma once
// The in-play screen layer: floating "+$" and level-up labels over the sculpture, confetti (a
// rescued sculpture, a new map), a ripple where the sculpture was tapped, the map buttons'
// visibility and the first-play tutorial (three hint overlays).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/economy/UpgradesWindow.h"
#include "game/foundation/UITools.h"
#include "game/interface/WindowCore.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
class RectTransform;
class Template;
class Text;
} // namespace engine
class ChangeLevelButton;
class LabelPlacement;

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
    // Shown where the sculpture is tapped; its animator's "Ripple" state plays from the start.
    engine::Ref<engine::GameObject> _tapRipple;
    // The band the labels keep to: under the lower edge of the first (the income counter), over
    // the highest upper edge of the others (the cards).
    engine::Ref<engine::RectTransform> _labelsBandTop;
    std::vector<engine::Ref<engine::RectTransform>> _labelsBandBottom;
    // The band's height (canvas units) at which labels show at their authored size. In a
    // shorter band (a 3:4 tablet's, where the sculpture is smaller beside the interface) they
    // are smaller in proportion, down to `_labelsLeastScale`. 0: always their authored size.
    float _labelsFullSizeBand = 0.0f;
    float _labelsLeastScale = 1.0f;

    // Plays every confetti effect, in order.
    void ShowConfetti();
    // A level-up label at the screen point where `point` (world space) is seen.
    void ShowLevelUpLabel(const engine::Vector3& point);
    // A "+$value" label at the screen point where `point` (world space) is seen.
    void ShowIncomeLabel(std::uint64_t value, const engine::Vector3& point);
    // The ripple at a screen point (pixels, top left origin), restarted when it still plays.
    void ShowTapRipple(engine::Vector2 screenPoint);

    void HandleUpgrade(UpgradesWindow::UpgradeType type);
    void HandleLevelChanged();
    // A map bought and entered for the first time: confetti.
    void HandleNewLevelUnlocked();

    // The labels spawned by this window and not yet given back.
    const std::vector<engine::Ref<engine::GameObject>>& ActiveLabels() const { return _activeLabels; }

    // The game window of the interface on the scene; null while there is none.
    static GameWindow* Current();

    void Start() override;

private:
    void InitMapButtons();
    // The band the labels keep to, in pixels from the screen's top.
    struct Band {
        float top, bottom;
    };
    Band LabelsBand() const;
    engine::GameObject* SpawnLabel(const engine::Template* labelTemplate, const engine::Vector3& point,
                                   const Band& band);
    engine::Routine DespawnRoutine(engine::Ref<engine::GameObject> label);
    // A label's text and placement, found once per pooled label.
    struct LabelParts {
        engine::Ref<engine::Text> text;
        engine::Ref<LabelPlacement> placement;
    };
    const LabelParts& Parts(engine::GameObject* label);
    // Places a label just shown: an income label clear of the other income labels in flight.
    void PlaceLabel(engine::GameObject* label, const Band& band, bool clearOfOthers);
    engine::Routine TutorialRoutine();
    void SubscribeUpgrade();
    void UnsubscribeUpgrade();

    std::vector<engine::Ref<engine::GameObject>> _activeLabels;
    // The level-up labels among them: kept over the income labels that come after them.
    std::vector<engine::Ref<engine::GameObject>> _levelUpLabels;
    // The parts of every label this window has shown. A label is a pooled copy of its template,
    // whose parts stay as built; finding them through its hierarchy cost more than the rest of
    // showing it.
    std::unordered_map<std::uint64_t, LabelParts> _labelParts; // by the label's instance id
    std::vector<const LabelPlacement*> _othersScratch;
    // The last income label's text: payments mostly repeat amounts.
    Tovalin::UI::Tools::TextMemo<std::uint64_t> _incomeText;
};
