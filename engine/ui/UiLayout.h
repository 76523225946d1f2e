#pragma once
// The laid-out interface: every visible graphic of every root canvas, back to front, with its
// placement on screen, as plain data. This is what the renderer draws and what raycasts test.
//
// For the renderer, each frame in its render step:
//   const UiDrawList& list = UiLayout::Build();
//   for (const UiElement& e : list.elements) {
//       // e.toScreen maps the element's local space (e.rect, glyph boxes, fill triangles) to
//       // screen pixels from the top left; e.color is the colour to draw with.
//       if (e.kind == UiElement::Kind::Image) { image->FillGeometry(e.rect, triangles) with
//           e.image (sprite by name or file, fill settings) }
//       else { glyphs list.glyphs[e.firstGlyph .. e.firstGlyph + e.glyphCount), each drawn
//           from e.font at glyph.size * e.pixelScale pixels per em into glyph.box }
//   }
// Pointers in the list stay valid until the end of the frame it was built in.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class Graphic;
class Font;
struct Sprite;

// A 2D affine map: screen = (a c; b d) * local + (tx, ty).
struct UiAffine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float determinant() const { return a * d - b * c; }
    UiAffine Inverse() const;
};

struct UiElement {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    GameObject* gameObject = nullptr;
    const Graphic* graphic = nullptr;
    Ref<GameObject> object; // to test liveness
    UiAffine toScreen;
    bool invertible = false; // false for a zero scale: such an element is drawn as nothing
    float pixelScale = 1;    // screen pixels per local unit
    Rect rect;               // in local space
    Vector2 corners[4];      // on screen: top-left, top-right, bottom-right, bottom-left
    Rect screenBounds;       // the corners' bounding box
    Color color;
    bool raycastTarget = false;
    int sortingOrder = 0; // of its canvas
    // Images.
    const Image* image = nullptr;
    const Sprite* sprite = nullptr; // the active sprite; nullptr for a plain colour
    // Texts.
    const Font* font = nullptr;
    std::uint32_t firstGlyph = 0, glyphCount = 0;
};

struct UiDrawList {
    std::vector<UiElement> elements; // back to front
    std::vector<LaidOutGlyph> glyphs;
    std::int64_t frame = -1; // the frame it was built in
};

class UiLayout {
public:
    // Lays out every root canvas now.
    static const UiDrawList& Build();
    // This frame's layout: built at its first use in a frame and kept for the rest of it, so
    // every question asked during one frame (the press handled by the event system, a world
    // input user asking whether that press was on the interface) gets the same answer.
    // Outside a frame it is always built afresh.
    static const UiDrawList& Current();
    // Hits at a screen point, top first, appended to `out` (cleared first).
    struct Hit {
        GameObject* gameObject;
        const Graphic* graphic;
        std::size_t index; // in the draw list
    };
    static void Raycast(const UiDrawList& list, Vector2 screenPoint, std::vector<Hit>& out);
};

} // namespace engine
