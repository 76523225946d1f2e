#pragma once
// What the player sees of the sculpture in one frame, as masks of the screen's pixels:
// - the sculpture: every triangle of its meshes, projected by the main camera (its silhouette;
//   nothing of the scene stands in front of it), telling the parts and the base from the rest
//   (the medusa's head and stalk), which counts for the sculpture's shape only;
// - the fixed interface: every element of the interface drawn at half opacity or more that is
//   not a floating label (counters, cards, buttons, the banner), which hides what is under it;
// - the labels: every image and every glyph of the game window's floating labels, each pixel
//   weighted by how opaque the labels drawn over it are together, and, label by label, how
//   opaque the most and the second most opaque label at it are.
// The sculpture's visible pixels are its parts' and base's minus the fixed interface; the labels cover
// the sum, over those pixels, of the labels' opacity. Labels bury one another by the second
// most opaque label over the pixels of the most opaque one (two whole chips on top of each
// other: all of it); they stand over the interface around the band (the counters and the
// settings button above it, the cards below) by their opacity on its pixels. Rounded corners
// count as square and a glyph as its outline's box: the figures err on the side of more cover.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Camera;
struct UiDrawList;
} // namespace engine
class GameWindow;
class SculptureCore;

namespace frame {

// A screen rectangle in pixels from the top left; empty when bottom <= top.
struct PixelBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    float height() const { return bottom - top; }
};

struct FrameFigures {
    std::int64_t silhouette = 0; // pixels of the parts and the base
    std::int64_t visible = 0;    // of those, not under the fixed interface
    double covered = 0;          // visible pixels under labels, weighted by the labels' opacity
    PixelBox bounds;             // the whole sculpture's bounding box (empty without one)
    PixelBox reach;              // its triangles' corners as projected, past the screen's edges too
    double labels = 0;           // the labels' pixels, weighted by their opacity together
    double topLabel = 0;         // the labels' pixels, weighted by the most opaque label at each
    double buried = 0;           // …and by the second most opaque one
    double overInterface = 0;    // the labels' pixels over the interface around the band
    double Cover() const { return visible > 0 ? covered / static_cast<double>(visible) : 0.0; }
    // The share of the labels under other labels.
    double LabelsOverLabels() const { return topLabel > 0 ? buried / topLabel : 0.0; }
    // The share of the labels over the counters, the settings button and the cards.
    double LabelsOverInterface() const { return labels > 0 ? overInterface / labels : 0.0; }
};

class Masks {
public:
    Masks(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Clears the masks and draws the current frame into them. `band` is the band between the
    // income counter and the cards; the interface above and below it is what labels must keep
    // off (the map buttons inside it are the sculpture's neighbours, not the labels' business).
    void Draw(const SculptureCore& sculpture, const engine::Camera& camera, const GameWindow& window,
              const engine::UiDrawList& interface, const PixelBox& band);
    FrameFigures Figures() const;
    // The masks as a picture: the parts and base grey (the rest of the sculpture darker), the
    // fixed interface blue, the labels red (yellow where they cover the parts and base, white
    // where one buries another, magenta over the interface around the band). False when the file
    // cannot be written.
    bool WritePng(const std::string& path) const;

    // --- the drawing steps, for tests ---
    void Clear();
    // A triangle in screen pixels into the sculpture's mask (either winding): of a part or the
    // base when `counted`, else of the rest of the sculpture.
    void FillSculpture(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, bool counted = true);
    // A convex quad (corners in order) into the interface mask, or the labels' mask with its
    // opacity. The quads of one label (its chip and glyphs) come one after another, under one
    // `label` number of its own.
    void FillInterface(const engine::Vector2 corners[4]);
    void FillLabel(const engine::Vector2 corners[4], float opacity, int label = 0);
    // The rows from `top` to `bottom` are the band: the interface outside them is what the
    // labels over the interface are counted on.
    void SetBand(float top, float bottom);

private:
    // Every pixel whose centre lies inside the convex polygon p[0..n).
    template <class Plot> void Convex(const engine::Vector2* p, int n, Plot plot);
    void Grow(PixelBox& box, std::size_t pixel) const;
    // The last label at a pixel joins the ranking of the labels before it.
    void Rank(std::size_t pixel);
    // The opacities of the most and the second most opaque label at a pixel.
    std::pair<float, float> TopTwo(std::size_t pixel) const;

    static constexpr std::uint8_t kCounted = 1, kShapeOnly = 2;

    int width_, height_;
    std::vector<std::uint8_t> sculpture_, interface_;
    std::vector<float> labels_; // opacity of the labels at each pixel
    // Label by label: at each pixel, the label last drawn there and its opacity, and the two
    // most opaque of the labels drawn there before it.
    std::vector<int> labelId_;
    std::vector<float> labelOwn_, labelTop_, labelSecond_;
    PixelBox bounds_, labelBounds_;
    // Unclipped: the masks end at the screen's edges, the sculpture need not.
    PixelBox reach_;
    bool reached_ = false;
    float bandTop_ = 0, bandBottom_ = 0;
    // Drawing stays inside it: the interface and the labels matter only over the sculpture.
    PixelBox clip_;
};

} // namespace frame
