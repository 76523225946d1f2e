#pragma once
// RectTransform: the Transform of an interface object, placed by anchors in its parent's rect.
// Make interface objects with GameObject::CreateWith<RectTransform>(name, parent).
//
// Interface space has x right and y down. Anchors and the pivot are fractions of a rect:
// (0, 0) is its top-left corner, (1, 1) its bottom-right. Under a root Canvas, world positions
// are screen pixels from the top left, so a point from Camera::WorldToScreenPoint can be used
// as a world position directly.
//
// The rect: its size is the span of the anchors in the parent's rect plus sizeDelta; the pivot
// sits at the anchors' reference point (the anchors' corners blended by the pivot) moved by
// anchoredPosition. The parent's rect is that of a parent RectTransform, the canvas's own rect
// for a child of a Canvas object, and an empty rect at the parent's origin otherwise (so a
// template root with a plain Transform works as a point to hang interface children on).
//
// The local position is kept equal to the anchors' reference point plus anchoredPosition, so
// resizing a parent moves its children with their anchors. Moving the object by Transform calls
// instead (tweens, SetParent keeping the world position, a pool spawning at a point) is adopted:
// anchoredPosition becomes whatever puts the object there. A new object starts at its anchors.
// Every setter here, and every layout pass, brings the local position up to date; Refresh does
// so on demand (before reading Transform positions of an element nothing has touched yet).
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

#include <typeinfo>
#include <vector>

namespace engine {

class Graphic;

class RectTransform final : public Transform {
public:
    // The RectTransform that `t` is, or nullptr (cheaper than a dynamic_cast on hot paths).
    static RectTransform* Of(Transform* t) {
        return t && typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) {
        return t && typeid(*t) == typeid(RectTransform) ? static_cast<const RectTransform*>(t) : nullptr;
    }

    const Vector2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    const Vector2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    const Vector2& pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    // Sets sizeDelta so that the rect has this size with the current anchors.
    void SetSize(const Vector2& size);

    // In the object's own space: the pivot is at the origin.
    Rect rect() const;
    // Corners in world space (screen pixels under a root canvas): top-left, top-right,
    // bottom-right, bottom-left.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The box around those corners, in world space.
    Rect GetWorldBounds() const;

    // The same computations for a given parent rect, for the layout pass.
    Rect RectIn(const Rect& parentRect) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // The rect this object is anchored in (see above).
    Rect ParentRect() const;
    void Refresh();
    // Refresh against a parent rect already known (the layout pass walks down with it).
    void RefreshIn(const Rect& parentRect);
    // The live graphics on this object, in the order they became live.
    const std::vector<Graphic*>& graphics() const { return graphics_; }

private:
    friend class Graphic;
    template <class F> void ChangeRect(F&& change);
    void RefreshChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchored_{0, 0};
    Vector2 written_{0, 0}; // the local position this class last set
    std::vector<Graphic*> graphics_;
};

} // namespace engine
