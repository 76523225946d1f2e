/*
 * Keeps a list of enabled canvases, fits root ones to the screen and hands them out in drawing
 * order. Enabling lists a canvas and places it at once; disabling or destroying takes it off. The
 * scale factor ties the rest together: rect() divides the screen by it, and ApplyScreen gives the
 * object that size, then scales it back up by the same number.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
} // namespace

float Canvas::scaleFactor() const {
    // Sizes are held to at least 1 so the logarithms stay finite. Blending exponents balances
    // opposite changes: twice the reference width and half its height at match 0.5 gives 2^0 = 1,
    // where a plain mean would give 1.25.
    const float w = std::max(referenceResolution.x, 1.0f), h = std::max(referenceResolution.y, 1.0f);
    const float logW = std::log2(std::max(static_cast<float>(Screen::width), 1.0f) / w);
    const float logH = std::log2(std::max(static_cast<float>(Screen::height), 1.0f) / h);
    return std::exp2(logW + (logH - logW) * Mathf::Clamp01(matchWidthOrHeight));
}

Rect Canvas::rect() const {
    const float s = scaleFactor();
    return Rect(0, 0, static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s);
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>())
            return false;
    return true;
}

void Canvas::ApplyScreen() {
    if (!isRootCanvas())
        return;
    Transform* t = transform();
    const float s = scaleFactor();
    if (auto* r = RectTransform::Of(t)) {
        if (r->anchorMin() != Vector2(0) || r->anchorMax() != Vector2(0))
            r->SetAnchors({0, 0}, {0, 0});
        if (r->pivot() != Vector2(0))
            r->SetPivot({0, 0});
        const Rect screen = rect();
        if (r->sizeDelta() != screen.size())
            r->SetSizeDelta(screen.size());
    }
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(Quaternion(1, 0, 0, 0));
    t->SetLocalScale({s, s, 1.0f});
}

void Canvas::OnEnable() {
    Live().push_back(this);
    ApplyScreen();
}

void Canvas::OnDisable() {
    std::erase(Live(), this);
}
Canvas::~Canvas() {
    // Erasing an absent pointer does nothing, so this can follow OnDisable.
    std::erase(Live(), this);
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
    static std::vector<Canvas*> out;
    out.clear();
    for (Canvas* c : Live())
        if (c->isRootCanvas())
            out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    UiLayout::Build();
}

} // namespace engine
