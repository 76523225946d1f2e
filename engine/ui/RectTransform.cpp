#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

Vector2 RectTransform::AnchorReference(const Rect& p) const {
    // In a parent spanning x -200 to 200, anchors 0.25 and 0.75 give lo -100 and hi 100; pivot 0.5
    // puts the reference at 0.
    const Vector2 lo = p.min() + p.size() * anchorMin_;
    const Vector2 hi = p.min() + p.size() * anchorMax_;
    return lo + (hi - lo) * pivot_;
}

Rect RectTransform::RectIn(const Rect& p) const {
    const Vector2 size = p.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Rect RectTransform::ParentRect() const {
    Transform* p = parent();
    if (!p)
        return {};
    if (auto* r = RectTransform::Of(p))
        return r->rect();
    if (auto* canvas = p->gameObject()->GetComponent<Canvas>())
        return canvas->rect();
    return {};
}

Rect RectTransform::rect() const {
    return RectIn(ParentRect());
}

void RectTransform::Refresh() {
    RefreshIn(ParentRect());
}

void RectTransform::RefreshIn(const Rect& parentRect) {
    const Vector2 ref = AnchorReference(parentRect);
    const Vector3 local = localPosition();
    // When only the parent's rect changed, the local position still equals written_, so anchored_
    // stays and the object follows ref.
    if (Vector2(local) != written_)
        anchored_ = Vector2(local) - ref; // moved by a Transform call since: adopt it
    const Vector2 want = ref + anchored_;
    if (Vector2(local) != want)
        SetLocalPosition({want.x, want.y, local.z});
    written_ = want;
}

void RectTransform::RefreshChildren() {
    const Rect own = rect();
    for (Transform* child : children())
        if (auto* r = RectTransform::Of(child)) {
            r->RefreshIn(own);
            r->RefreshChildren();
        }
}

Vector2 RectTransform::anchoredPosition() const {
    const_cast<RectTransform*>(this)->Refresh();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    const Rect p = ParentRect();
    // Brings written_ up to date first; otherwise the refresh below could take an earlier outside
    // move as new and overwrite v.
    RefreshIn(p);
    anchored_ = v;
    RefreshIn(p);
}

template <class F> void RectTransform::ChangeRect(F&& change) {
    const Rect p = ParentRect();
    // Must run before the change, so that an adopted offset is measured from the old reference
    // point.
    RefreshIn(p);
    change();
    RefreshIn(p);
    RefreshChildren();
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    ChangeRect([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    ChangeRect([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    ChangeRect([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(const Vector2& v) {
    ChangeRect([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    ChangeRect([&] { sizeDelta_ = v; });
}
void RectTransform::SetSize(const Vector2& size) {
    const Rect p = ParentRect();
    // For size 100 between anchors spanning 200, sizeDelta becomes -100.
    SetSizeDelta(size - p.size() * (anchorMax_ - anchorMin_));
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const_cast<RectTransform*>(this)->Refresh();
    const Rect r = rect();
    const Matrix4x4 m = localToWorldMatrix();
    const Vector2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    for (int i = 0; i < 4; ++i)
        corners[i] = Vector3(m * Vector4(local[i], 0.0f, 1.0f));
}

Rect RectTransform::GetWorldBounds() const {
    Vector3 c[4];
    GetWorldCorners(c);
    const float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    const float top = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    return {left, top, std::max({c[0].x, c[1].x, c[2].x, c[3].x}) - left,
            std::max({c[0].y, c[1].y, c[2].y, c[3].y}) - top};
}

} // namespace engine
