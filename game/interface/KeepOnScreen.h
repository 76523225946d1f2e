#pragma once
// Keeps a floating label whole on the screen: where its chip would stand past the left or the
// right edge (the label of an outer ring beside a wide sculpture), the label moves in just far
// enough. The chip is measured at its full size, so a label that pops in from smaller does not
// slide while it grows. The chip is a child of this object's plain Transform (a floating label's
// root), where its rect is its sizeDelta around its pivot.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

class KeepOnScreen : public engine::Component {
public:
    engine::Ref<engine::RectTransform> _shape;
    // The space kept free at each side, in screen widths.
    float _margin = 0.01f;

    void LateUpdate() override;
};
