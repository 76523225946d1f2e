#include "game/interface/KeepOnScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

void KeepOnScreen::LateUpdate() {
    const engine::RectTransform* shape = _shape.Get();
    if (!shape)
        return;
    // The chip hangs on this object's point, so its width is its size and no layout is needed:
    // this runs for every label in flight in every frame.
    engine::Transform* point = transform();
    const float scale = std::abs(point->lossyScale().x);
    const float chipWidth = shape->sizeDelta().x * scale;
    const float left =
        point->position().x + (shape->localPosition().x - shape->pivot().x * shape->sizeDelta().x) * scale;
    const float right = left + chipWidth;
    const float width = static_cast<float>(engine::Screen::width);
    const float margin = width * _margin;
    float shift = 0.0f;
    if (chipWidth + 2.0f * margin > width)
        shift = (width - left - right) * 0.5f; // wider than the screen: centred, cut evenly
    else if (left < margin)
        shift = margin - left;
    else if (right > width - margin)
        shift = width - margin - right;
    if (shift != 0.0f)
        point->Translate({shift, 0.0f, 0.0f});
}
