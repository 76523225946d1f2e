#pragma once
// Font: one TrueType face, for measuring text (also headless) and for the renderer's glyph
// atlas. Metrics are in em units: multiply by the font size to get lengths. The y axis of
// glyph boxes points up from the baseline, as in the font file.
//
// The default font is DejaVu Sans at its Debian path; SetDefaultPath points elsewhere.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Font {
public:
    static constexpr const char* kDebianDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    struct GlyphMetrics {
        float advance = 0;
        // Outline box relative to the pen position on the baseline, y up; all zero for blanks.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // A coverage (or distance field) bitmap of one glyph, rows top to bottom. The offsets place
    // its top-left pixel relative to the pen position on the baseline, y down.
    struct Bitmap {
        int width = 0, height = 0;
        int xOffset = 0, yOffset = 0;
        std::vector<std::uint8_t> pixels;
    };

    // nullptr, with a warning naming the file, when it cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::string& path);
    // The shared default font, loaded on first use; nullptr (one warning) when it is missing.
    static const Font* Default();
    // Takes effect at the next Default() call.
    static void SetDefaultPath(std::string path);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; } // negative: below the baseline
    float lineGap() const { return lineGap_; }
    int glyphCount() const { return glyphCount_; }

    // 0 (the font's missing-glyph box) for characters the font does not have.
    int GlyphIndex(char32_t codepoint) const;
    const GlyphMetrics& Metrics(int glyph) const;
    // Extra advance between two glyphs that follow each other.
    float Kerning(int left, int right) const;
    float KerningForCodepoints(char32_t left, char32_t right) const;

    // The glyph at `pixelSize` pixels per em. False for blanks and bad indices.
    bool RenderGlyph(int glyph, float pixelSize, Bitmap& out) const;
    // A signed distance field: 128 on the outline, growing by `spread` per pixel inwards.
    bool RenderGlyphSDF(int glyph, float pixelSize, int padding, float spread, Bitmap& out) const;

private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    std::string data_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0, unitsToEm_ = 0;
    int glyphCount_ = 0;
    // Lazily filled caches; text layout mostly asks about the same few characters.
    std::vector<int> asciiGlyphs_;
    mutable std::unordered_map<char32_t, int> otherGlyphs_;
    mutable std::vector<GlyphMetrics> metrics_;
    mutable std::vector<bool> metricsKnown_;
    mutable std::vector<float> asciiKerning_;
};

} // namespace engine
