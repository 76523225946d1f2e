#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject()->transformAs<RectTransform>();
}

Color Graphic::drawColor() const {
    Color c = color;
    if (const Selectable* s = tintedBy_.Get();
        s && s->isActiveAndEnabled() && s->targetGraphic.Get() == this) {
        const Color t = s->CurrentTint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

} // namespace engine
