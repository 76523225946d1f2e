/*
 * Loads one face through stb_truetype, measures its glyphs and renders them to bitmaps. Load keeps
 * the file's bytes, reads the vertical metrics and sizes the caches; the lookups then fill those
 * caches on demand, converting font units to ems with unitsToEm_. Rendering goes back to the
 * outlines at each call and caches nothing. The const lookups write to mutable caches without a
 * lock, so threads sharing a font must take turns.
 */
#include "engine/ui/Font.h"

#include "engine/core/Debug.h"
#include "engine/files/Files.h"

// Private to this file, so the on-screen backend can have its own copy without a clash.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <cmath>
#include <limits>

namespace engine {

namespace {
struct DefaultState {
    std::string path = Font::kDebianDejaVuSans;
    std::unique_ptr<Font> font;
    bool tried = false;
};
DefaultState& Defaults() {
    static DefaultState state;
    return state;
}
// Marks a pair not looked up yet. No real kerning is infinite, and unlike NaN it equals itself, so
// a plain comparison finds it.
constexpr float kUnknownKerning = std::numeric_limits<float>::infinity();
} // namespace

struct Font::Impl {
    stbtt_fontinfo info{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    auto bytes = Files::ReadAllText(path);
    if (!bytes) {
        Debug::LogWarning("Cannot read the font file " + path);
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->path_ = path;
    font->data_ = std::move(*bytes);
    // stb_truetype keeps this pointer instead of copying the bytes, so data_ must be filled first
    // and stay unchanged while the font lives.
    const auto* data = reinterpret_cast<const unsigned char*>(font->data_.data());
    // stb_truetype reads the header without knowing the file's length, so a file under 12 bytes is
    // turned away first.
    const int offset = font->data_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data, offset)) {
        Debug::LogWarning("The file " + path + " is not a TrueType font");
        return nullptr;
    }
    stbtt_fontinfo& info = font->impl_->info;
    // One pixel per em makes the scale 1 / units per em: in a font with 2048 units, an advance of
    // 1024 becomes 0.5 em.
    font->unitsToEm_ = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * font->unitsToEm_;
    font->descent_ = static_cast<float>(descent) * font->unitsToEm_;
    font->lineGap_ = static_cast<float>(gap) * font->unitsToEm_;
    // At least one, so that glyph 0, the fallback in Metrics, has an entry.
    font->glyphCount_ = std::max(info.numGlyphs, 1);
    font->metrics_.resize(static_cast<std::size_t>(font->glyphCount_));
    font->metricsKnown_.assign(static_cast<std::size_t>(font->glyphCount_), false);
    font->asciiGlyphs_.resize(128);
    // Filled in full here, so GlyphIndex answers for ASCII with a plain array read.
    for (int c = 0; c < 128; ++c)
        font->asciiGlyphs_[static_cast<std::size_t>(c)] = stbtt_FindGlyphIndex(&info, c);
    font->asciiKerning_.assign(128 * 128, kUnknownKerning);
    return font;
}

const Font* Font::Default() {
    DefaultState& d = Defaults();
    if (!d.font && !d.tried) {
        // Set before loading, so a failed load is not repeated, with its warning, at every call.
        d.tried = true;
        d.font = Load(d.path);
    }
    return d.font.get();
}

void Font::SetDefaultPath(std::string path) {
    DefaultState& d = Defaults();
    // The same path keeps the loaded font, and also the memory of a failed attempt; it does not
    // cause a retry.
    if (path == d.path)
        return;
    d.path = std::move(path);
    // Destroys the old font, so pointers that Default() returned earlier must not be used after
    // this.
    d.font.reset();
    d.tried = false;
}

int Font::GlyphIndex(char32_t codepoint) const {
    if (codepoint < 128)
        return asciiGlyphs_[codepoint];
    if (auto it = otherGlyphs_.find(codepoint); it != otherGlyphs_.end())
        return it->second;
    const int glyph =
        codepoint <= 0x10FFFF ? stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) : 0;
    // Misses are stored too, as glyph 0, so an unsupported character is searched for once.
    otherGlyphs_.emplace(codepoint, glyph);
    return glyph;
}

const Font::GlyphMetrics& Font::Metrics(int glyph) const {
    // A bad index gets the missing-glyph metrics. The reference returned stays valid for the
    // font's life, since metrics_ is not resized after Load.
    if (glyph < 0 || glyph >= glyphCount_)
        glyph = 0;
    const auto i = static_cast<std::size_t>(glyph);
    if (!metricsKnown_[i]) {
        int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
        GlyphMetrics& m = metrics_[i];
        m.advance = static_cast<float>(advance) * unitsToEm_;
        if (!stbtt_IsGlyphEmpty(&impl_->info, glyph) &&
            stbtt_GetGlyphBox(&impl_->info, glyph, &x0, &y0, &x1, &y1)) {
            m.x0 = static_cast<float>(x0) * unitsToEm_;
            m.y0 = static_cast<float>(y0) * unitsToEm_;
            m.x1 = static_cast<float>(x1) * unitsToEm_;
            m.y1 = static_cast<float>(y1) * unitsToEm_;
        }
        metricsKnown_[i] = true;
    }
    return metrics_[i];
}

float Font::Kerning(int left, int right) const {
    // Glyph 0 stands for a missing character, so it takes no kerning.
    if (left <= 0 || right <= 0 || left >= glyphCount_ || right >= glyphCount_)
        return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, left, right)) * unitsToEm_;
}

float Font::KerningForCodepoints(char32_t left, char32_t right) const {
    if (left < 128 && right < 128) {
        // One row of 128 per left character: 'A' then 'V' is 65 * 128 + 86 = 8406.
        float& k = asciiKerning_[left * 128 + right];
        if (k == kUnknownKerning)
            k = Kerning(GlyphIndex(left), GlyphIndex(right));
        return k;
    }
    return Kerning(GlyphIndex(left), GlyphIndex(right));
}

bool Font::RenderGlyph(int glyph, float pixelSize, Bitmap& out) const {
    out = Bitmap{};
    if (glyph < 0 || glyph >= glyphCount_ || pixelSize <= 0 || stbtt_IsGlyphEmpty(&impl_->info, glyph))
        return false;
    const float scale = unitsToEm_ * pixelSize;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.xOffset = x0;
    out.yOffset = y0;
    if (out.width <= 0 || out.height <= 0)
        return false;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    stbtt_MakeGlyphBitmap(&impl_->info, out.pixels.data(), out.width, out.height, out.width, scale, scale,
                          glyph);
    return true;
}

bool Font::RenderGlyphSDF(int glyph, float pixelSize, int padding, float spread, Bitmap& out) const {
    out = Bitmap{};
    if (glyph < 0 || glyph >= glyphCount_ || pixelSize <= 0 || stbtt_IsGlyphEmpty(&impl_->info, glyph))
        return false;
    int w = 0, h = 0, xo = 0, yo = 0;
    // Padding and spread belong together: with padding 4 and spread 32 the field falls from 128 to
    // 0 exactly 4 pixels outside the outline, while a smaller spread is cut off at the bitmap's
    // border.
    unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, unitsToEm_ * pixelSize, glyph, padding, 128, spread,
                                           &w, &h, &xo, &yo);
    if (!sdf)
        return false;
    out.width = w;
    out.height = h;
    out.xOffset = xo;
    out.yOffset = yo;
    out.pixels.assign(sdf, sdf + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // stb_truetype allocated the buffer, so it is copied first and then freed through the library.
    stbtt_FreeSDF(sdf, nullptr);
    return true;
}

} // namespace engine
