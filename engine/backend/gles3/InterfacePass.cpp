#include "engine/backend/gles3/InterfacePass.h"

#include "engine/backend/gles3/FrameStats.h"
#include "engine/backend/gles3/Gl.h"
#include "engine/backend/gles3/GlObjects.h"
#include "engine/core/Debug.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>

namespace engine::gles3 {

namespace {
UiBatch::Vertex MakeVertex(const UiElement& e, Vector2 local, Vector2 uv, float radius) {
    UiBatch::Vertex v{};
    const Vector2 screen = e.toScreen.Apply(local);
    v.x = screen.x;
    v.y = screen.y;
    v.u = uv.x;
    v.v = uv.y;
    const Vector2 fromCentre = (local - e.rect.center()) * e.pixelScale;
    v.localX = fromCentre.x;
    v.localY = fromCentre.y;
    v.halfW = e.rect.width * 0.5f * e.pixelScale;
    v.halfH = e.rect.height * 0.5f * e.pixelScale;
    v.radius = std::min(radius, std::min(v.halfW, v.halfH));
    v.rgba[0] = UiBatch::Byte(e.color.r);
    v.rgba[1] = UiBatch::Byte(e.color.g);
    v.rgba[2] = UiBatch::Byte(e.color.b);
    v.rgba[3] = UiBatch::Byte(e.color.a);
    return v;
}

// Maps a 0..1 coordinate over a shape's box into its atlas cell, past the field's padding.
Vector2 CellUv(const AtlasRegion& r, Vector2 uv) {
    const float inner = static_cast<float>(r.width - 2 * r.padding);
    const float fx = (static_cast<float>(r.padding) + uv.x * inner) / static_cast<float>(r.width);
    const float fy = (static_cast<float>(r.padding) + uv.y * inner) / static_cast<float>(r.height);
    return {r.u0 + (r.u1 - r.u0) * fx, r.v0 + (r.v1 - r.v0) * fy};
}
} // namespace

bool InterfacePass::Init(std::string& error) {
    if (!batch_.Init(error))
        return false;
    atlas_.Reset(1024, 1024);
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        const Icon icon = static_cast<Icon>(i);
        const auto field = RasteriseField(kIconInner, kIconPadding, [icon](float x, float y) {
            return IconDistance(icon, {x, y});
        });
        const int size = kIconInner + 2 * kIconPadding;
        const auto region = atlas_.Add(size, size, kIconPadding, field.data());
        if (!region) {
            error = "the interface atlas is too small for the icons";
            return false;
        }
        icons_[i] = *region;
    }
    atlas_.Upload();
    fill_.reserve(64);
    triangles_.reserve(64);
    return true;
}

void InterfacePass::Release() {
    batch_.Release();
    atlas_.Release();
    for (auto& [sprite, texture] : pictures_)
        if (texture)
            glDeleteTextures(1, &texture);
    pictures_.clear();
    glyphSlots_.clear();
    glyphs_.clear();
}

const InterfacePass::GlyphCell* InterfacePass::Glyph(const Font* font, int glyph) {
    if (!font || glyph < 0 || glyph >= font->glyphCount())
        return nullptr;
    auto& slots = glyphSlots_[font];
    if (slots.empty())
        slots.assign(static_cast<std::size_t>(font->glyphCount()), -1);
    int& slot = slots[static_cast<std::size_t>(glyph)];
    if (slot == -1) {
        slot = -2;
        Font::Bitmap bitmap;
        const float spread = 128.0f / static_cast<float>(kGlyphPadding);
        if (font->RenderGlyphSDF(glyph, kGlyphPixels, kGlyphPadding, spread, bitmap)) {
            if (auto region = atlas_.Add(bitmap.width, bitmap.height, kGlyphPadding, bitmap.pixels.data())) {
                glyphs_.push_back(
                    {*region, static_cast<float>(bitmap.xOffset), static_cast<float>(bitmap.yOffset)});
                slot = static_cast<int>(glyphs_.size() - 1);
                atlasDirty_ = true;
            } else if (!atlasFullWarned_) {
                atlasFullWarned_ = true;
                Debug::LogWarning("The glyph atlas is full; further characters are not drawn");
            }
        }
    }
    return slot >= 0 ? &glyphs_[static_cast<std::size_t>(slot)] : nullptr;
}

void InterfacePass::CacheGlyphs(const UiDrawList& list) {
    for (const UiElement& e : list.elements) {
        if (e.kind != UiElement::Kind::Text || !e.font)
            continue;
        for (std::uint32_t i = 0; i < e.glyphCount; ++i) {
            const LaidOutGlyph& g = list.glyphs[e.firstGlyph + i];
            if (g.visible())
                Glyph(e.font, g.glyph);
        }
    }
    if (atlasDirty_) {
        atlas_.Upload();
        atlasDirty_ = false;
    }
}

unsigned InterfacePass::Picture(const Sprite* sprite) {
    auto [it, inserted] = pictures_.try_emplace(sprite, 0u);
    if (!inserted)
        return it->second;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    std::string error;
    if (!ReadImage(sprite->path, w, h, rgba, error)) {
        Debug::LogWarning("Sprite " + sprite->name + ": " + error + "; drawn as a plain rectangle");
        return 0;
    }
    unsigned texture = 0;
    UploadTexture(texture, GL_RGBA8, GL_RGBA, w, h, rgba.data());
    it->second = texture;
    return texture;
}

InterfacePass::Look InterfacePass::LookOf(const Sprite* sprite, Icon& icon, unsigned& picture) {
    if (!sprite)
        return Look::Plain;
    if (sprite->kind == Sprite::Kind::File) {
        picture = Picture(sprite);
        return picture ? Look::Picture : Look::Plain;
    }
    switch (sprite->shape) {
    case SpriteShape::Icon:
        icon = sprite->icon;
        return Look::Icon;
    case SpriteShape::Rounded:
        return Look::Rounded;
    case SpriteShape::Circle:
        return Look::Circle;
    case SpriteShape::Rectangle:
        break;
    }
    return Look::Plain;
}

void InterfacePass::DrawImage(const UiElement& e) {
    if (!e.image || e.color.a <= 0.0f)
        return;
    Icon icon = Icon::Coin;
    unsigned picture = 0;
    const Look look = LookOf(e.sprite, icon, picture);
    e.image->FillGeometry(e.rect, fill_);
    if (fill_.empty())
        return;
    float radius = 0;
    UiBatch::Mode mode = UiBatch::kShape;
    if (look == Look::Rounded)
        radius = e.sprite->cornerRadius * e.pixelScale;
    else if (look == Look::Circle)
        radius = 1e9f;
    else if (look == Look::Icon)
        mode = UiBatch::kField;
    else if (look == Look::Picture)
        mode = UiBatch::kPicture;
    batch_.Use(mode, picture);
    triangles_.clear();
    for (const FillVertex& f : fill_) {
        const Vector2 uv = look == Look::Icon ? CellUv(IconRegion(icon), f.uv) : f.uv;
        triangles_.push_back(MakeVertex(e, f.position, uv, radius));
    }
    batch_.Triangles(triangles_.data(), triangles_.size());
}

void InterfacePass::DrawText(const UiElement& e, const UiDrawList& list) {
    if (!e.font || e.color.a <= 0.0f)
        return;
    batch_.Use(UiBatch::kField);
    for (std::uint32_t i = 0; i < e.glyphCount; ++i) {
        const LaidOutGlyph& g = list.glyphs[e.firstGlyph + i];
        if (!g.visible())
            continue;
        const GlyphCell* cell = Glyph(e.font, g.glyph);
        if (!cell)
            continue;
        const float scale = g.size / kGlyphPixels; // local units per atlas pixel
        const AtlasRegion& r = cell->region;
        // The cell's padding holds the field around the glyph's box, but on screen nothing of
        // it shows further than a pixel or so from the outline: the quad keeps glyphMargin
        // pixels of it and leaves out the rest, which no one would see shaded.
        const float screenPerAtlas = std::max(scale * e.pixelScale, 1e-6f);
        const float pad = static_cast<float>(r.padding);
        const float inset = std::clamp(pad - glyphMargin / screenPerAtlas, 0.0f, pad);
        const float x0 = g.penX + (cell->xOffset + inset) * scale,
                    y0 = g.baseline + (cell->yOffset + inset) * scale;
        const float x1 = x0 + (static_cast<float>(r.width) - 2.0f * inset) * scale;
        const float y1 = y0 + (static_cast<float>(r.height) - 2.0f * inset) * scale;
        const float du = inset * (r.u1 - r.u0) / static_cast<float>(r.width);
        const float dv = inset * (r.v1 - r.v0) / static_cast<float>(r.height);
        const float u0 = r.u0 + du, u1 = r.u1 - du, v0 = r.v0 + dv, v1 = r.v1 - dv;
        UiBatch::Vertex q[4] = {
            MakeVertex(e, {x0, y0}, {u0, v0}, 0),
            MakeVertex(e, {x1, y0}, {u1, v0}, 0),
            MakeVertex(e, {x1, y1}, {u1, v1}, 0),
            MakeVertex(e, {x0, y1}, {u0, v1}, 0),
        };
        batch_.Quad(q);
    }
}

void InterfacePass::Draw(const UiDrawList& list, int width, int height, FrameStats& stats) {
    if (list.elements.empty())
        return;
    // Glyphs a label shows for the first time go into the atlas before anything is drawn.
    CacheGlyphs(list);
    batch_.Begin(width, height, atlas_.texture());
    for (const UiElement& e : list.elements) {
        if (!e.invertible)
            continue;
        if (e.kind == UiElement::Kind::Image)
            DrawImage(e);
        else
            DrawText(e, list);
    }
    batch_.Flush();
    stats.uiVertices += static_cast<int>(batch_.verticesDrawn());
    stats.drawCalls += batch_.drawCalls();
}

} // namespace engine::gles3
