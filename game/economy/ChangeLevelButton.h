#pragma once
// A map button: the next-map button (which buys the next level the first time) or the
// previous-map button. Each time it becomes visible it works out its target level and, for
// the next map, the price; a click hides it and hands the move to the levels manager.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class Text;
} // namespace engine

class ChangeLevelButton : public engine::Component {
public:
    // Set by the scene builder.
    bool nextMapButton = false;
    engine::Ref<engine::Text> priceText;

    // Interactable exactly when the balance covers the price.
    void CheckInteractable();
    void SetInteractable(bool value);
    void HandleButtonClicked();
    void HandleMoneyChange();

    int TargetLevel() const { return _targetLevel; }
    bool IsActive() const { return _isActive; }
    bool Unlocked() const { return _unlocked; }
    // Whether its buttons can be clicked now.
    bool Interactable() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isActive = false;
    std::vector<engine::Ref<engine::Button>> _buttons;
    std::uint64_t _unlockCost = 0;
    int _targetLevel = 0;
    bool _unlocked = false;
};
