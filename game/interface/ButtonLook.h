#pragma once
// Shows at a glance whether a control can be used: while it is not interactable, the graphics
// listed here (its background, caption, icon) take their disabled colours, and their own
// colours come back when it is usable again. The control's own tint is left to the press.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Graphic;
class Selectable;
} // namespace engine

class ButtonLook : public engine::Component {
public:
    engine::Ref<engine::Selectable> _control;

    // `graphic` shows `normal` while the control is usable and `disabled` while it is not.
    void Add(engine::Graphic* graphic, const engine::Color& normal, const engine::Color& disabled);
    // Sets the colour shown while usable (a button that changes its role keeps its look).
    void SetNormal(const engine::Graphic* graphic, const engine::Color& normal);
    // Applies the look of the control's current state now.
    void Refresh();

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Part {
        engine::Ref<engine::Graphic> graphic;
        engine::Color normal;
        engine::Color disabled;
    };
    std::vector<Part> _parts;
    int _shown = -1; // -1 before the first refresh, else whether the usable look is shown
};
