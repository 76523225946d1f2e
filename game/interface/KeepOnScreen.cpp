#include "game/interface/KeepOnScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

float KeepOnScreen::Shift(float left, float right, float width, float margin) {
    if (right - left + 2.0f * margin > width)
        return (width - left - right) * 0.5f; // wider than the screen: centred, cut evenly
    if (left < margin)
        return margin - left;
    if (right > width - margin)
        return width - margin - right;
    return 0.0f;
}

engine::Rect KeepOnScreen::FullSizeRect(const engine::RectTransform& shape) {
    // The chip's rect is its size around its pivot, in its parent's space: no layout is needed,
    // and this runs for every label in flight in every frame.
    const engine::Transform* parent = shape.parent();
    const float scale = parent ? std::abs(parent->lossyScale().x) : 1.0f;
    const engine::Vector2 size = shape.sizeDelta() * scale;
    const engine::Vector3 at = shape.position();
    return {at.x - shape.pivot().x * size.x, at.y - shape.pivot().y * size.y, size.x, size.y};
}

void KeepOnScreen::LateUpdate() {
    const engine::RectTransform* shape = _shape.Get();
    if (!shape)
        return;
    const engine::Rect chip = FullSizeRect(*shape);
    const float width = static_cast<float>(engine::Screen::width);
    if (const float shift = Shift(chip.xMin(), chip.xMax(), width, width * _margin); shift != 0.0f)
        transform()->Translate({shift, 0.0f, 0.0f});
}
