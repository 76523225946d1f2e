/*
 * Arms on a press once the base class has set pressed_, and fires onClick on a click if still
 * armed and interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    armed_ = pressed_;
}

void Button::OnPointerClick(const PointerEventData&) {
    const bool click = armed_ && IsInteractable();
    armed_ = false;
    if (click)
        onClick.Invoke();
}

void Button::OnDisable() {
    Selectable::OnDisable();
    armed_ = false;
}

} // namespace engine
