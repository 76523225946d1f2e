#pragma once
// Draws the laid-out interface of every canvas, back to front, over the 3D view:
//   images: the shape of their procedural sprite (plain, rounded, circle or icon, as
//           engine/ui/Sprite.h declares them; icons are drawn by Icons.h) or their picture
//           file; fills come cut from the interface layer and keep the shape's corners;
//   text:   glyphs from a distance-field atlas of the label's font, rendered on first use.
// Everything but pictures shares one atlas; elements of one kind share draw calls wherever
// their order does not show (see UiBatch.h).
#include "engine/backend/gles3/Icons.h"
#include "engine/backend/gles3/SdfAtlas.h"
#include "engine/backend/gles3/UiBatch.h"
#include "engine/ui/Image.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Font;
struct Sprite;
struct UiDrawList;
struct UiElement;
} // namespace engine

namespace engine::gles3 {

struct FrameStats;

class InterfacePass {
public:
    static constexpr int kIconInner = 48;
    static constexpr int kIconPadding = 6;
    // Glyphs are stored at this many pixels per em and scaled to every size.
    static constexpr float kGlyphPixels = 48.0f;
    static constexpr int kGlyphPadding = 6;
    // Screen pixels of a glyph's field drawn around its box: enough for the outline's edge to
    // fade out whole (a pixel), no more; a large value draws the whole padded cell.
    float glyphMargin = 2.0f;

    bool Init(std::string& error);
    void Release();
    void Draw(const UiDrawList& list, int width, int height, FrameStats& stats);

    const SdfAtlas& atlas() const { return atlas_; }
    const AtlasRegion& IconRegion(Icon icon) const { return icons_[static_cast<std::size_t>(icon)]; }
    // Glyphs rendered into the atlas so far.
    std::size_t glyphsCached() const { return glyphs_.size(); }
    // Vertex uploads of the interface so far: one a frame.
    std::uint64_t uploads() const { return batch_.uploads(); }

private:
    struct GlyphCell {
        AtlasRegion region;
        float xOffset = 0, yOffset = 0; // of the field's top-left from the pen, at kGlyphPixels
    };
    enum class Look { Plain, Rounded, Circle, Icon, Picture };

    const GlyphCell* Glyph(const Font* font, int glyph);
    void CacheGlyphs(const UiDrawList& list);
    void DrawImage(const UiElement& e);
    void DrawText(const UiElement& e, const UiDrawList& list);
    Look LookOf(const Sprite* sprite, Icon& icon, unsigned& picture);
    unsigned Picture(const Sprite* sprite);

    SdfAtlas atlas_;
    bool atlasDirty_ = false;
    bool atlasFullWarned_ = false;
    std::array<AtlasRegion, static_cast<std::size_t>(Icon::Count)> icons_{};
    // Per font, glyph index -> cell in glyphs_ (-1 not yet rendered, -2 nothing to show).
    std::unordered_map<const Font*, std::vector<int>> glyphSlots_;
    std::vector<GlyphCell> glyphs_;
    std::unordered_map<const Sprite*, unsigned> pictures_; // 0: could not be loaded
    UiBatch batch_;
    std::vector<FillVertex> fill_;
    std::vector<UiBatch::Vertex> triangles_;
};

} // namespace engine::gles3
