#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/detail/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace engine {

namespace {

// Placement of interface space in screen space, kept in 3D so rotations about x and y (a card
// flipping) still project correctly.
struct Affine3 {
    glm::mat3 m{1.0f};
    Vector3 t{0, 0, 0};
};

Affine3 Local(const Transform& tr) {
    const Quaternion& q = tr.localRotation();
    const Vector3& s = tr.localScale();
    Affine3 a;
    // A unit quaternion with w of 1 is the identity, so the conversion can be skipped.
    if (q.w != 1.0f)
        a.m = glm::mat3_cast(q);
    // Scaling the columns applies the scale before the rotation.
    a.m[0] *= s.x;
    a.m[1] *= s.y;
    a.m[2] *= s.z;
    a.t = tr.localPosition();
    return a;
}

// The local placement acts on a point first, then the parent's, so the order of the arguments
// matters.
Affine3 Compose(const Affine3& parent, const Affine3& local) {
    return {parent.m * local.m, parent.m * local.t + parent.t};
}

// Drops z, so a card turned 60 degrees about y shows at half width. This must come after
// composing: a turn of 60 inside one of -60 cancels in 3D, but flattened separately would leave a
// quarter.
UiAffine Flatten(const Affine3& a) {
    return {a.m[0][0], a.m[0][1], a.m[1][0], a.m[1][1], a.t.x, a.t.y};
}

struct LayoutState {
    UiDrawList list;
    bool built = false;
    // Counts frames from their very start (the platform-events step), before the engine's
    // frame counter moves on, so that a layout made while delivering input belongs to its frame.
    std::int64_t frameSerial = 0;
};
LayoutState& S() {
    static LayoutState state;
    return state;
}

void Emit(UiDrawList& list, const Graphic& g, const Affine3& placement, const Rect& rect, int sortingOrder) {
    UiElement& e = list.elements.emplace_back();
    e.gameObject = g.gameObject();
    e.object = g.gameObject();
    e.graphic = &g;
    e.toScreen = Flatten(placement);
    const float det = e.toScreen.determinant();
    // Near-zero areas, such as a card seen edge on, count as having no inverse, and Raycast passes
    // over them.
    e.invertible = std::fabs(det) > 1e-12f;
    // The geometric mean of both scales: 2 by 8 gives a determinant of 16 and a scale of 4. The
    // absolute value covers mirrored elements.
    e.pixelScale = std::sqrt(std::fabs(det));
    e.rect = rect;
    e.corners[0] = e.toScreen.Apply(rect.min());
    e.corners[1] = e.toScreen.Apply({rect.xMax(), rect.yMin()});
    e.corners[2] = e.toScreen.Apply(rect.max());
    e.corners[3] = e.toScreen.Apply({rect.xMin(), rect.yMax()});
    Vector2 lo = e.corners[0], hi = e.corners[0];
    for (const Vector2& c : e.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    e.screenBounds = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    e.color = g.drawColor();
    e.raycastTarget = g.raycastTarget;
    e.sortingOrder = sortingOrder;
    if (g.kind() == Graphic::Kind::Image) {
        const auto* image = static_cast<const Image*>(&g);
        e.kind = UiElement::Kind::Image;
        e.image = image;
        e.sprite = image->activeSprite();
    } else {
        // Whatever is not an Image is cast to Text, so a new kind of graphic needs its own branch
        // here.
        const auto* text = static_cast<const Text*>(&g);
        e.kind = UiElement::Kind::Text;
        e.font = text->activeFont();
        const TextLayoutResult& laid = text->LayoutIn(rect);
        // Stored as an index, since list.glyphs may reallocate as later texts are added.
        e.firstGlyph = static_cast<std::uint32_t>(list.glyphs.size());
        e.glyphCount = static_cast<std::uint32_t>(laid.glyphs.size());
        list.glyphs.insert(list.glyphs.end(), laid.glyphs.begin(), laid.glyphs.end());
    }
}

void Walk(UiDrawList& list, GameObject& object, const Affine3& placement, const Rect& rect,
          int sortingOrder) {
    // An object's own graphics are emitted before its children, so children are drawn over them
    // and hit first.
    if (const RectTransform* r = RectTransform::Of(object.transform())) {
        for (const Graphic* g : r->graphics())
            Emit(list, *g, placement, rect, sortingOrder);
    } else {
        for (const Graphic* g : Graphic::OnPlainTransforms())
            if (g->gameObject() == &object)
                Emit(list, *g, placement, rect, sortingOrder);
    }
    for (Transform* child : object.transform()->children()) {
        GameObject& o = *child->gameObject();
        if (!o.activeInHierarchy())
            continue;
        auto* r = RectTransform::Of(child);
        // The refresh comes before Local reads the child's transform, the same order as in
        // PlacementUnder. Children of an object without a RectTransform are resolved against a
        // default Rect.
        if (r)
            r->RefreshIn(rect);
        Walk(list, o, Compose(placement, Local(*child)), r ? r->RectIn(rect) : Rect{}, sortingOrder);
    }
}

// Screen placement of `t`, which lies under the root canvas object `root`.
Affine3 PlacementUnder(Transform* t, const Transform* root) {
    // The recursion ends only at `root`, so `t` must be below it. Going up first means ancestors
    // are refreshed before their descendants.
    if (t == root)
        return Local(*t);
    const Affine3 above = PlacementUnder(t->parent(), root);
    if (auto* r = RectTransform::Of(t))
        r->Refresh();
    return Compose(above, Local(*t));
}

std::optional<Vector2> LocateByName(std::string_view name) {
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // Sorting a copy by instance ID makes the match independent of the order of RootCanvases.
    std::sort(canvases.begin(), canvases.end(),
              [](const Canvas* a, const Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    for (Canvas* canvas : canvases) {
        canvas->ApplyScreen();
        // Depth first, parents before children, as the hierarchy reads.
        std::vector<Transform*> stack{canvas->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            // Children are never pushed for an inactive object, so its whole subtree is left out.
            if (!t->gameObject()->activeInHierarchy())
                continue;
            if (t->gameObject()->name == name) {
                const auto* r = RectTransform::Of(t);
                const Vector2 centre = r ? r->rect().center() : Vector2(0);
                return Flatten(PlacementUnder(t, canvas->transform())).Apply(centre);
            }
            const auto& children = t->children();
            // Pushed in reverse so that the first child is on top of the stack and visited next.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(*it);
        }
    }
    return std::nullopt;
}

} // namespace

UiAffine UiAffine::Inverse() const {
    const float det = determinant();
    // A map with no inverse yields the identity, so callers test UiElement::invertible first.
    if (det == 0.0f)
        return {};
    // For a scale of 2 and an offset of 10 this gives 0.5 and -5, taking screen 30 back to local
    // 10.
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

const UiDrawList& UiLayout::Build() {
    UiDrawList& list = S().list;
    list.elements.clear();
    list.glyphs.clear();
    for (Canvas* canvas : Canvas::RootCanvases()) {
        canvas->ApplyScreen();
        Walk(list, *canvas->gameObject(), Local(*canvas->transform()), canvas->rect(), canvas->sortingOrder);
    }
    list.frame = S().frameSerial;
    S().built = true;
    return list;
}

const UiDrawList& UiLayout::Current() {
    LayoutState& s = S();
    // ProcessEvents raises the serial, so a list stamped 7 is rebuilt at the first request once
    // the serial is 8. Changes made after that stay unseen until Build runs again.
    if (!s.built || !Time::insideFrame() || s.list.frame != s.frameSerial)
        return Build();
    return s.list;
}

void UiLayout::Raycast(const UiDrawList& list, Vector2 p, std::vector<Hit>& out) {
    out.clear();
    // Counts down from the last element, the topmost; the form of the test also handles an empty
    // list with an unsigned index.
    for (std::size_t i = list.elements.size(); i-- > 0;) {
        const UiElement& e = list.elements[i];
        if (!e.raycastTarget || !e.invertible || !e.screenBounds.Contains(p))
            continue;
        // The bounds are exact for unrotated elements; turned ones are tested in their own space.
        if (e.toScreen.b != 0 || e.toScreen.c != 0)
            if (!e.rect.Contains(e.toScreen.Inverse().Apply(p)))
                continue;
        // The object may have been destroyed since the list was built.
        if (!e.object)
            continue;
        out.push_back({e.gameObject, e.graphic, i});
    }
}

void detail::UiSystem::ProcessEvents() {
    // Raised before events are processed, so that their first request gets a new layout instead of
    // the previous frame's.
    ++S().frameSerial;
    EventSystem::Process();
}

void detail::UiSystem::Reset() {
    EventSystem::Reset();
    // The serial is kept; clearing `built` is enough to force a new layout.
    S().list = UiDrawList{};
    S().built = false;
}

std::optional<Vector2> detail::UiSystem::Locate(std::string_view name) {
    return LocateByName(name);
}

} // namespace engine
