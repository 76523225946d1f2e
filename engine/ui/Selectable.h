#pragma once
// Selectable: the base of interface controls (Button, Slider). It takes presses only while
// interactable, and tints its target graphic by state.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normal = Color::white();
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // The graphic that shows the state; the first Graphic on the object unless set.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // Interactable and live.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Pressed while interactable and not yet released.
    bool isPressed() const { return pressed_; }
    Color CurrentTint() const;
    // Points the target graphic's tint at this control (done at Awake for the default target).
    void SetTargetGraphic(Graphic* graphic);

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    bool pressed_ = false;
};

} // namespace engine
