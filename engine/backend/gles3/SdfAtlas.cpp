#include "engine/backend/gles3/SdfAtlas.h"

#include "engine/backend/gles3/Gl.h"
#include "engine/backend/gles3/GlObjects.h"

#include <algorithm>
#include <cstring>

namespace engine::gles3 {

void SdfAtlas::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

std::optional<AtlasRegion> SdfAtlas::Add(int width, int height, int padding, const std::uint8_t* pixels) {
    constexpr int kGap = 1; // keeps filtering from bleeding between neighbours
    if (width <= 0 || height <= 0 || width > width_ || height > height_)
        return std::nullopt;
    if (shelfX_ + width > width_) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + kGap;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height > height_)
        return std::nullopt;
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels_[static_cast<std::size_t>((shelfY_ + y) * width_ + shelfX_)],
                    pixels + static_cast<std::size_t>(y * width), static_cast<std::size_t>(width));
    AtlasRegion r;
    r.u0 = static_cast<float>(shelfX_) / static_cast<float>(width_);
    r.v0 = static_cast<float>(shelfY_) / static_cast<float>(height_);
    r.u1 = static_cast<float>(shelfX_ + width) / static_cast<float>(width_);
    r.v1 = static_cast<float>(shelfY_ + height) / static_cast<float>(height_);
    r.width = width;
    r.height = height;
    r.padding = padding;
    shelfX_ += width + kGap;
    shelfHeight_ = std::max(shelfHeight_, height);
    return r;
}

float SdfAtlas::Sample(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return static_cast<float>(pixels_[static_cast<std::size_t>(y * width_ + x)]) / 255.0f;
}

void SdfAtlas::Upload() {
    UploadTexture(texture_, GL_R8, GL_RED, width_, height_, pixels_.data());
}

void SdfAtlas::Release() {
    if (texture_)
        glDeleteTextures(1, &texture_);
    texture_ = 0;
}

} // namespace engine::gles3
