#include "game/interface/KeepOnScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

void KeepOnScreen::LateUpdate() {
    const engine::RectTransform* shape = _shape.Get();
    if (!shape || shape->localScale().x == 0.0f)
        return;
    engine::Vector3 corners[4];
    shape->GetWorldCorners(corners);
    const float centre = (corners[0].x + corners[1].x) * 0.5f;
    const float half = std::abs(corners[1].x - corners[0].x) * 0.5f / std::abs(shape->localScale().x);
    const float width = static_cast<float>(engine::Screen::width);
    const float margin = width * _margin;
    float shift = 0.0f;
    if (2.0f * (half + margin) > width)
        shift = width * 0.5f - centre; // wider than the screen: centred, cut evenly
    else if (centre - half < margin)
        shift = margin - (centre - half);
    else if (centre + half > width - margin)
        shift = width - margin - (centre + half);
    if (shift != 0.0f)
        transform()->Translate({shift, 0.0f, 0.0f});
}
