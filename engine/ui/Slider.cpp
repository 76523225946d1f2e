/*
 * Keeps a value within its limits, shows it through the anchors of a fill and a handle, and sets
 * it from the pointer. A press or drag becomes a fraction of the slider's rect, which takes the
 * same path as a value set by code. The visuals are updated before listeners are told, so a
 * listener finds the slider already showing the new value.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

void Slider::Awake() {
    Selectable::Awake();
    // Fits the starting value to the limits and draws it, without notifying.
    Set(value_, false);
}

float Slider::normalizedValue() const {
    return maxValue != minValue ? Mathf::InverseLerp(minValue, maxValue, value_) : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)));
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // The limits may be given in either order, so they are sorted for the clamp.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, so setting the same value again shows changed limits or a
    // new direction.
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // At t 0.25 a reversed fill spans 0.75 to 1 and the handle sits at 0.75; anchors on the
        // other axis are kept.
        lo[axis] = reverse ? 1.0f - t : 0.0f;
        hi[axis] = reverse ? 1.0f : t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[axis] = hi[axis] = reverse ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    const auto* r = gameObject()->transformAs<RectTransform>();
    if (!r || !IsInteractable())
        return;
    const Vector3 local = r->InverseTransformPoint({screenPoint, 0.0f});
    const Rect rect = r->rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const float size = vertical ? rect.height : rect.width;
    if (size <= 0)
        return;
    // The rect starts at minus the pivot's share: with width 200 and pivot 0.5, rect.x is -100, so
    // local.x 50 gives 0.75.
    float t = vertical ? (local.y - rect.y) / size : (local.x - rect.x) / size;
    if (direction == Direction::RightToLeft || direction == Direction::BottomToTop)
        t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (pressed_)
        SetFromPointer(data.position);
}

} // namespace engine
