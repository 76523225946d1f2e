#pragma once
// Rich-text layout: turns a label's text into positioned glyphs, as plain data that tests
// measure and the renderer draws.
//
// Markup: <size=N> (N in the label's units, or N% / Nem of the label's size, or +N / -N
// relative to it), <mspace=X> (every character advances X units, or X em of the current size
// with Xem, its glyph centred in that cell) and their closing tags </size> and </mspace>, which
// return to the enclosing setting. Any other well-formed tag (<font=...>, </font>, <b>...) and
// any closing tag with nothing to close is dropped: it shows nothing and changes nothing. A '<'
// that does not start a well-formed tag is shown as text.
//
// Coordinates: the label's local rect, x right, y down, in the same units as the font size.
#include "engine/ui/Rect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

struct TextSettings {
    const Font* font = nullptr;
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool richText = true;
    bool wordWrap = false;    // break lines at spaces to fit the rect's width
    float lineSpacing = 0.0f; // extra space between lines, in em of the label's size
    Rect rect;
};

struct LaidOutGlyph {
    char32_t codepoint = 0;
    int glyph = 0;  // index in the font
    float penX = 0; // origin on the baseline
    float baseline = 0;
    float cellX = 0;   // left edge of its cell: where the pen stood before it
    float advance = 0; // how far the pen moved for it (the cell width in monospace)
    float size = 0;    // font size in effect
    // The outline box, y down; empty for blanks.
    Rect box;
    std::uint16_t run = 0;
    std::uint16_t line = 0;
    bool visible() const { return box.width > 0 && box.height > 0; }
};

// Characters in a row that share one setting.
struct TextRun {
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    float size = 0;
    float monospace = 0; // cell width, 0 for proportional spacing
};

struct TextLine {
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    float x = 0, width = 0; // where the line starts and how wide its characters are (no trailing blanks)
    float top = 0, baseline = 0, height = 0;
    float size = 0; // the largest font size on the line
};

struct TextLayoutResult {
    std::vector<LaidOutGlyph> glyphs; // every character shown, blanks included
    std::vector<TextRun> runs;
    std::vector<TextLine> lines;
    std::string parsedText;      // the characters shown, as UTF-8, markup removed
    float width = 0, height = 0; // size of the laid-out text
    // Bounds of the text's lines within the rect.
    Rect bounds;
    void Clear();
};

// Lays out `text` into `out`, reusing its storage: laying out a label again allocates nothing
// once its buffers have grown to fit. Without a font, nothing is laid out.
void LayoutText(std::string_view text, const TextSettings& settings, TextLayoutResult& out);

} // namespace engine
