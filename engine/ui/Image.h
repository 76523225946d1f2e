#pragma once
// Image: a sprite (or a plain colour without one) stretched over the rect. A Filled image shows
// only fillAmount of it, cut horizontally, vertically or by an angle about the centre.
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine {

struct Sprite;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial90: the corner
// BottomLeft, TopLeft, TopRight, BottomRight. Radial180: the edge Bottom, Left, Top, Right.
// Radial360: the direction Bottom, Right, Top, Left from the centre.
namespace FillOrigin {
enum Horizontal { Left = 0, Right = 1 };
enum Vertical { Bottom = 0, Top = 1 };
enum Radial90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum Radial180 { Bottom180 = 0, Left180 = 1, Top180 = 2, Right180 = 3 };
enum Radial360 { Bottom360 = 0, Right360 = 1, Top360 = 2, Left360 = 3 };
} // namespace FillOrigin

// A triangle of the visible part, in the rect's space, with texture coordinates (0, 0) at the
// sprite's top-left corner and (1, 1) at its bottom-right.
struct FillVertex {
    Vector2 position;
    Vector2 uv;
};

class Image : public Graphic {
public:
    Image() : Graphic(Kind::Image) {}

    const Sprite* sprite = nullptr;
    // Shown instead of sprite while set.
    const Sprite* overrideSprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    const Sprite* activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);
    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

    // The part drawn within `rect`, as triangles (three vertices each); the whole rect for a
    // Simple image, nothing for a Filled one at fill 0. With preserveAspect the sprite keeps
    // its proportions, centred in the rect.
    void FillGeometry(const Rect& rect, std::vector<FillVertex>& triangles) const;

private:
    float fillAmount_ = 1.0f;
};

} // namespace engine
