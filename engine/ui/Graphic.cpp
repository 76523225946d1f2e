/*
 * Lists an enabled graphic with its RectTransform, or on a shared list when it has none, and works
 * out its drawn colour. Enabling and disabling choose the list by the same test, so the
 * transform's type must not change in between.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
std::vector<Graphic*>& Plain() {
    static std::vector<Graphic*> graphics;
    return graphics;
}
} // namespace

const std::vector<Graphic*>& Graphic::OnPlainTransforms() {
    return Plain();
}

void Graphic::OnEnable() {
    if (RectTransform* r = rectTransform())
        r->graphics_.push_back(this);
    else
        Plain().push_back(this);
}

void Graphic::OnDisable() {
    if (RectTransform* r = rectTransform())
        std::erase(r->graphics_, this);
    else
        std::erase(Plain(), this);
}

RectTransform* Graphic::rectTransform() const {
    return gameObject()->transformAs<RectTransform>();
}

Color Graphic::drawColor() const {
    Color c = color;
    // The control must also still target this graphic, so an outdated tintedBy_ leaves the colour
    // alone.
    if (const Selectable* s = tintedBy_.Get();
        s && s->isActiveAndEnabled() && s->targetGraphic.Get() == this) {
        const Color t = s->CurrentTint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

} // namespace engine
