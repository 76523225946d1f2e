/*
 * Tracks whether a control is pressed and derives from that, and from whether it is interactable,
 * the tint for its target graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

Color Selectable::CurrentTint() const {
    if (!IsInteractable())
        return colors.disabled;
    return pressed_ ? colors.pressed : colors.normal;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic = graphic;
    if (graphic)
        graphic->tintedBy_ = this;
}

void Selectable::Awake() {
    if (!targetGraphic)
        SetTargetGraphic(GetComponent<Graphic>());
}

void Selectable::OnDisable() {
    // Without this, a control disabled in mid-press could still count as pressed when enabled
    // again.
    pressed_ = false;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
}
void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

} // namespace engine
