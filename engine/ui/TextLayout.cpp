/*
 * Turns a string with optional markup into glyphs, runs and lines, in two passes. The first walks
 * the text once: tags push or pop sizes and monospace cells, and other characters become glyphs
 * placed relative to their line's start. A newline, a word wrap or the end of the text closes a
 * line through one shared step, which also carries a wrapped word over to the next. Line widths
 * and largest sizes are known only then, so the second pass computes heights, aligns the block in
 * the rect and moves pens and boxes into rect coordinates.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

// Decodes one UTF-8 sequence at `i`, moving `i` past it; malformed bytes become U+FFFD.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    // Read as unsigned, since a plain char may be signed and bytes from 0x80 up would then compare
    // as negative.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The number of continuation bytes the lead byte promises. 0x80 to 0xBF cannot lead, 0xC0 and
    // 0xC1 could only begin overlong forms, and 0xF5 up would exceed U+10FFFF, so these give -1.
    const int extra = b0 >= 0xF0 && b0 < 0xF5   ? 3
                      : b0 >= 0xE0 && b0 < 0xF0 ? 2
                      : b0 >= 0xC2 && b0 < 0xE0 ? 1
                                                : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // extra bytes. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        // The length test must come first, as it guards the read after it. On failure only the
        // lead byte is consumed, so E2 followed by 'A' gives U+FFFD and then 'A'.
        if (i + static_cast<std::size_t>(k) >= s.size() ||
            (byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Sizes are compared first, so std::equal never reads past the end of `b`. The casts are needed
// because std::tolower is undefined for negative values.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The views point into the text being parsed, so a Tag must not outlive it.
struct Tag {
    std::string_view name;
    std::string_view value;
    bool closing = false;
    bool hasValue = false;
};

// A well-formed tag at text[at] == '<': a name of letters (digits and '-' after the first),
// then '=' and a value, or attributes after a space, then '>', all on one line.
bool ParseTag(std::string_view text, std::size_t at, Tag& tag, std::size_t& end) {
    std::size_t j = at + 1;
    const std::size_t n = text.size();
    tag = Tag{};
    if (j < n && text[j] == '/') {
        tag.closing = true;
        ++j;
    }
    const std::size_t nameStart = j;
    while (j < n &&
           (std::isalpha(static_cast<unsigned char>(text[j])) ||
            (j > nameStart && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '-'))))
        ++j;
    if (j == nameStart)
        return false;
    tag.name = text.substr(nameStart, j - nameStart);
    // Finds the closing '>' from `from` on. Stopping at '<' or a newline keeps a stray '<' from
    // swallowing the next tag or line.
    auto scanToClose = [&](std::size_t from) -> std::size_t {
        for (std::size_t k = from; k < n; ++k) {
            if (text[k] == '>')
                return k;
            if (text[k] == '<' || text[k] == '\n')
                return std::string_view::npos;
        }
        return std::string_view::npos;
    };
    // Only opening tags take a value: "</size=3>" fails every branch and returns false.
    if (!tag.closing && j < n && text[j] == '=') {
        const std::size_t close = scanToClose(j + 1);
        if (close == std::string_view::npos)
            return false;
        std::string_view value = text.substr(j + 1, close - j - 1);
        // Matching quotes are stripped, so "20" in quotes reads as 20. The size test keeps a lone
        // quote from matching itself as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        tag.value = value;
        tag.hasValue = true;
        end = close + 1;
        return true;
    }
    if (j < n && text[j] == ' ') {
        const std::size_t close = scanToClose(j);
        if (close == std::string_view::npos)
            return false;
        // An empty name equals no known tag, so the caller skips the tag without touching either
        // stack.
        tag.name = {}; // attributes we do not read: an unknown tag
        end = close + 1;
        return true;
    }
    if (j < n && text[j] == '>') {
        end = j + 1;
        return true;
    }
    return false;
}

// A number as written, with its unit still unresolved: "150%" is 150 with Percent. LayoutText
// turns it into a size or a cell width.
struct Length {
    enum Unit { Absolute, Percent, Em, Relative } unit = Absolute;
    float value = 0;
};

// Reads a number and an optional "%" or "em". With `allowRelative` a leading sign makes the length
// relative; without it '+' is refused and '-' is just a negative number. `out` may already be
// changed when false is returned.
bool ParseLength(std::string_view s, Length& out, bool allowRelative) {
    if (s.empty())
        return false;
    out = Length{};
    bool relative = false;
    if (s.front() == '+' || (s.front() == '-' && allowRelative)) {
        if (!allowRelative)
            return false;
        relative = true;
    }
    // std::from_chars accepts no leading '+', so it is cut off. A '-' stays, which makes "-4" a
    // relative length of -4.
    std::string_view number = s.substr(s.front() == '+' ? 1 : 0);
    float value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || ptr == number.data())
        return false;
    // Whatever follows the number must be a whole unit, so "20px" is refused, and so is a signed
    // "+10%" where relative lengths are allowed. In "2em" the 'e' is left for the suffix, as no
    // exponent digits follow it.
    const std::string_view suffix(ptr, static_cast<std::size_t>(number.data() + number.size() - ptr));
    out.value = value;
    if (suffix.empty())
        out.unit = relative ? Length::Relative : Length::Absolute;
    else if (suffix == "%" && !relative)
        out.unit = Length::Percent;
    else if (EqualNoCase(suffix, "em") && !relative)
        out.unit = Length::Em;
    else
        return false;
    return true;
}

// A small fixed stack: markup never allocates. Pushes beyond its depth are counted but not
// kept, so their closing tags still match.
template <class T> struct StyleStack {
    std::array<T, 16> items{};
    int depth = 0;
    void Push(const T& v) {
        if (depth < static_cast<int>(items.size()))
            items[static_cast<std::size_t>(depth)] = v;
        ++depth;
    }
    bool Pop() {
        if (depth == 0)
            return false;
        --depth;
        return true;
    }
    const T* Top() const {
        if (depth == 0)
            return nullptr;
        // Beyond 16 levels the sixteenth entry stays current: at depth 18 this is items[15], and
        // two closing tags later, at depth 16, it still is. A later Push may overwrite the entry
        // pointed to.
        return &items[static_cast<std::size_t>(std::min(depth, static_cast<int>(items.size())) - 1)];
    }
};

// Blanks do not count towards a line's width when they trail. Newline is not listed because it
// never becomes a glyph.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x00A0;
}

// The reverse of DecodeUtf8, choosing one to four bytes by range: U+20AC is written as E2 82 AC,
// and a replacement character as EF BF BD.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

void TextLayoutResult::Clear() {
    glyphs.clear();
    runs.clear();
    lines.clear();
    parsedText.clear();
    width = height = 0;
    bounds = Rect{};
}

void LayoutText(std::string_view text, const TextSettings& s, TextLayoutResult& out) {
    // Cleared before the font test, so a label without a font ends up empty instead of keeping its
    // previous layout.
    out.Clear();
    const Font* font = s.font;
    if (!font)
        return;
    // Percent, em and signed sizes all refer to this value and not to the enclosing tag: with a
    // base of 36, a 50% size nested in a 200% one is 18.
    const float base = std::max(0.0f, s.fontSize);
    StyleStack<float> sizes;
    StyleStack<Length> mspaces;

    // Pass 1: characters into lines, x positions relative to each line's start.
    struct LineState {
        std::uint32_t first = 0;
        float pen = 0;
        float width = 0;       // end of the last non-blank cell
        char32_t previous = 0; // for kerning; 0 after a monospace cell or at a line start
        float maxSize = 0;     // largest size on the line
    } line;
    auto currentSize = [&] { return sizes.Top() ? *sizes.Top() : base; };
    auto currentMono = [&](float size) -> float {
        const Length* m = mspaces.Top();
        if (!m)
            return 0.0f;
        // Em cells are resolved for each character, so they follow later size changes: 0.5em is 18
        // at size 36 and 10 inside a size of 20. A result of 0 means proportional spacing.
        return std::max(0.0f, m->unit == Length::Em ? m->value * size : m->value);
    };
    // Ends the line at glyph `end`; the glyphs after it start the next line.
    auto breakLine = [&](std::size_t end) {
        TextLine l;
        l.firstGlyph = line.first;
        l.glyphCount = static_cast<std::uint32_t>(end) - line.first;
        for (std::size_t k = line.first; k < end; ++k) {
            const LaidOutGlyph& g = out.glyphs[k];
            l.size = std::max(l.size, g.size);
            // The last non-blank glyph sets the width, so trailing blanks are left out while
            // leading ones still count.
            if (!IsSpace(g.codepoint))
                l.width = g.cellX + g.advance;
        }
        // A line without glyphs takes the size in effect, so blank lines keep their height.
        if (l.glyphCount == 0)
            l.size = currentSize();
        out.lines.push_back(l);

        const std::size_t moving = out.glyphs.size() - end;
        // The first moved glyph lands at 0 and the pen moves back by the same amount: a word
        // starting at 60 with the pen at 95 leaves the pen at 35. With nothing to move, the shift
        // is the whole pen and the new line starts at 0.
        const float shift = moving > 0 ? out.glyphs[end].cellX : line.pen;
        line.first = static_cast<std::uint32_t>(end);
        line.pen -= shift;
        line.width = 0;
        line.maxSize = 0;
        for (std::size_t k = end; k < out.glyphs.size(); ++k) {
            LaidOutGlyph& g = out.glyphs[k];
            g.cellX -= shift;
            g.penX -= shift;
            g.box.x -= shift;
            g.line = static_cast<std::uint16_t>(out.lines.size());
            line.maxSize = std::max(line.maxSize, g.size);
            if (!IsSpace(g.codepoint))
                line.width = g.cellX + g.advance;
        }
        // When a word moved down, its last letter still precedes the next character and must kern
        // with it. Otherwise the new line starts without kerning.
        if (moving == 0)
            line.previous = 0;
    };

    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (text[i] == '<' && s.richText) {
            Tag tag;
            std::size_t end = 0;
            if (ParseTag(text, i, tag, end)) {
                if (EqualNoCase(tag.name, "size")) {
                    Length len;
                    if (tag.closing)
                        sizes.Pop();
                    else if (tag.hasValue && ParseLength(tag.value, len, true)) {
                        float size = len.value;
                        if (len.unit == Length::Percent)
                            size = base * len.value / 100.0f;
                        else if (len.unit == Length::Em)
                            size = base * len.value;
                        else if (len.unit == Length::Relative)
                            size = base + len.value;
                        // Large negative offsets stop at zero: -50 on a base of 36 would be -14
                        // and becomes 0.
                        sizes.Push(std::max(0.0f, size));
                    }
                } else if (EqualNoCase(tag.name, "mspace")) {
                    Length len;
                    if (tag.closing)
                        mspaces.Pop();
                    else if (tag.hasValue && ParseLength(tag.value, len, false) &&
                             len.unit != Length::Percent)
                        mspaces.Push(len);
                }
                i = end;
                continue;
            }
        }
        const char32_t cp = DecodeUtf8(text, i);
        if (cp == '\n') {
            breakLine(out.glyphs.size());
            continue;
        }
        // Skipped without a glyph, so a "\r\n" pair gives a single line break.
        if (cp == '\r')
            continue;
        const float size = currentSize();
        const float mono = currentMono(size);
        // A tab borrows the glyph and advance of a space, but its own codepoint is kept for the
        // glyph record and parsedText.
        const int glyph = font->GlyphIndex(cp == '\t' ? U' ' : cp);
        const Font::GlyphMetrics& m = font->Metrics(glyph);
        const float advance = mono > 0 ? mono : m.advance * size;
        // Reads the line state at the time of the call, which is why it is called again after a
        // wrap. Only two proportional characters in a row are kerned.
        auto kerned = [&] {
            return mono == 0 && line.previous != 0
                       ? line.pen + font->KerningForCodepoints(line.previous, cp) * size
                       : line.pen;
        };
        float cellX = kerned();

        // Word wrap: the word being written moves to a new line when it runs past the width; a
        // word longer than the width breaks where it reaches the edge.
        if (s.wordWrap && s.rect.width > 0 && !IsSpace(cp) && cellX + advance > s.rect.width &&
            out.glyphs.size() > line.first) {
            // The break falls after the last blank, which stays on the old line. With advances of
            // 10 and a width of 40, the 'd' of "ab cd" would end at 50: 'c' moves to 0 and 'd'
            // lands at 10.
            std::size_t breakAt = out.glyphs.size();
            for (std::size_t k = out.glyphs.size(); k-- > line.first;)
                if (IsSpace(out.glyphs[k].codepoint)) {
                    breakAt = k + 1;
                    break;
                }
            breakLine(breakAt);
            cellX = kerned();
        }

        LaidOutGlyph g;
        g.codepoint = cp;
        g.glyph = glyph;
        g.size = size;
        g.advance = advance;
        g.cellX = cellX;
        // In a cell of 20, a glyph advancing 12 starts 4 in. One wider than its cell gets a
        // negative offset and overhangs equally on both sides.
        g.penX = mono > 0 ? cellX + (mono - m.advance * size) * 0.5f : cellX;
        // Glyph metrics are per em with y up, so the top edge y1 is negated. The box is relative
        // to the baseline until the second pass.
        g.box = Rect(g.penX + m.x0 * size, -m.y1 * size, (m.x1 - m.x0) * size, (m.y1 - m.y0) * size);
        g.line = static_cast<std::uint16_t>(out.lines.size());
        // Only a change of size or cell width starts a run, so a run can span several lines.
        if (out.runs.empty() || out.runs.back().size != size || out.runs.back().monospace != mono) {
            TextRun run;
            run.firstGlyph = static_cast<std::uint32_t>(out.glyphs.size());
            run.size = size;
            run.monospace = mono;
            out.runs.push_back(run);
        }
        g.run = static_cast<std::uint16_t>(out.runs.size() - 1);
        out.runs.back().glyphCount += 1;
        out.glyphs.push_back(g);

        line.pen = cellX + advance;
        if (!IsSpace(cp))
            line.width = line.pen;
        line.previous = mono > 0 ? 0 : cp;
        line.maxSize = std::max(line.maxSize, size);
    }
    // Closes the last line even when it has no glyphs, so empty text gives one line, and a final
    // newline adds an empty one.
    breakLine(out.glyphs.size());

    // Pass 2: line heights from the largest size on each line, then alignment.
    float total = 0;
    for (std::size_t k = 0; k < out.lines.size(); ++k) {
        TextLine& l = out.lines[k];
        const float size = l.size;
        l.height = size * (font->ascent() - font->descent());
        l.top = total;
        l.baseline = total + size * font->ascent();
        total += l.height;
        // Gaps go only between lines, so the total has no trailing space to upset middle and
        // bottom alignment. The font's gap scales with this line's size, the label's spacing with
        // the base size.
        if (k + 1 < out.lines.size())
            total += size * font->lineGap() + s.lineSpacing * base;
        out.width = std::max(out.width, l.width);
    }
    out.height = total;

    // Relies on TextAlignment listing three columns per row: Center is 4, which gives column 1 and
    // row 1. Reordering the enum would break this.
    const int column = static_cast<int>(s.alignment) % 3; // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(s.alignment) / 3;    // 0 top, 1 middle, 2 bottom
    // Text taller than the rect gets a negative offset: 140 in a height of 100, in the middle row,
    // starts 20 above it.
    const float yOffset = s.rect.y + (row == 0   ? 0.0f
                                      : row == 1 ? (s.rect.height - total) * 0.5f
                                                 : s.rect.height - total);
    // The edges start crossed, so that the lines themselves set both.
    float left = s.rect.x + s.rect.width, right = s.rect.x;
    for (TextLine& l : out.lines) {
        // Wrapped lines get a newline here too, not only those broken in the text.
        if (&l != &out.lines.front())
            out.parsedText.push_back('\n');
        l.x = s.rect.x + (column == 0   ? 0.0f
                          : column == 1 ? (s.rect.width - l.width) * 0.5f
                                        : s.rect.width - l.width);
        l.top += yOffset;
        l.baseline += yOffset;
        left = std::min(left, l.x);
        right = std::max(right, l.x + l.width);
        for (std::uint32_t k = l.firstGlyph; k < l.firstGlyph + l.glyphCount; ++k) {
            LaidOutGlyph& g = out.glyphs[k];
            g.penX += l.x;
            g.box.x += l.x;
            g.baseline = l.baseline;
            g.box.y += l.baseline;
            AppendUtf8(out.parsedText, g.codepoint);
        }
    }
    if (out.lines.empty() || left > right)
        left = right = s.rect.x;
    out.bounds = Rect(left, yOffset, right - left, total);
}

} // namespace engine
