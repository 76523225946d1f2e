#pragma once
// One single-channel texture of distance fields: the interface's glyphs and icons. Shapes are
// packed on shelves when the renderer starts; the texture is uploaded once.
#include <cstdint>
#include <optional>
#include <vector>

namespace engine::gles3 {

struct AtlasRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // texture coordinates of the whole cell
    int width = 0, height = 0;            // cell size in atlas pixels, padding included
    int padding = 0;                      // pixels of field around the shape's box
};

class SdfAtlas {
public:
    void Reset(int width, int height);
    // Copies a cell of `width` x `height` pixels in; nullopt when it no longer fits.
    std::optional<AtlasRegion> Add(int width, int height, int padding, const std::uint8_t* pixels);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // 0..1 field value at an atlas pixel (tests).
    float Sample(int x, int y) const;

    // GL side: the texture, created on first upload.
    void Upload();
    void Release();
    unsigned texture() const { return texture_; }

private:
    int width_ = 0, height_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::vector<std::uint8_t> pixels_;
    unsigned texture_ = 0;
};

// Rasterises a distance function over a cell: `inner` pixels hold the shape's box (-1..1 on
// both axes), `padding` pixels of field surround it. The field is 0.5 on the outline and
// falls by 0.5 over `padding` pixels.
template <class Distance>
std::vector<std::uint8_t> RasteriseField(int inner, int padding, Distance&& distanceInBoxUnits) {
    const int size = inner + 2 * padding;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    const float unitsPerPixel = 2.0f / static_cast<float>(inner);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = (static_cast<float>(x - padding) + 0.5f) * unitsPerPixel - 1.0f;
            const float py = (static_cast<float>(y - padding) + 0.5f) * unitsPerPixel - 1.0f;
            const float dPixels = distanceInBoxUnits(px, py) / unitsPerPixel;
            float v = 0.5f - dPixels * 0.5f / static_cast<float>(padding);
            v = v < 0 ? 0 : (v > 1 ? 1 : v);
            out[static_cast<std::size_t>(y * size + x)] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
        }
    return out;
}

} // namespace engine::gles3
