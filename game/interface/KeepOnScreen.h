#pragma once
// Keeps a floating label whole on the screen: where its chip would stand past the left or the
// right edge (the label of an outer ring beside a wide sculpture), the label moves in just far
// enough. The chip is measured at its full size, so a label that pops in from smaller does not
// slide while it grows. The chip hangs under this object's plain Transform (a floating label's
// root, or a plain transform under it), where its rect is its sizeDelta around its pivot.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {
class RectTransform;
}

class KeepOnScreen : public engine::Component {
public:
    engine::Ref<engine::RectTransform> _shape;
    // The space kept free at each side, in screen widths.
    float _margin = 0.01f;

    void LateUpdate() override;

    // How far a chip from `left` to `right` (pixels) moves to stand whole on a screen `width`
    // pixels wide, `margin` pixels from either edge: centred when it is wider than that.
    static float Shift(float left, float right, float width, float margin);
    // The chip's rect on screen at its full size (pixels, from the top left), where it stands.
    static engine::Rect FullSizeRect(const engine::RectTransform& shape);
};
