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

// Pass 1: the characters into lines, with the markup's sizes and cells, each glyph's x relative
// to the start of its line. Lines end at line feeds and, with word wrap, before the word that
// would run past the rect's width.
class LineBreaker {
public:
    LineBreaker(const TextSettings& s, TextLayoutResult& out)
        : s_(s), out_(out), font_(*s.font), base_(std::max(0.0f, s.fontSize)) {}

    void Run(std::string_view text) {
        const std::size_t n = text.size();
        std::size_t i = 0;
        while (i < n) {
            if (text[i] == '<' && s_.richText) {
                Tag tag;
                std::size_t end = 0;
                if (ParseTag(text, i, tag, end)) {
                    Apply(tag);
                    i = end;
                    continue;
                }
            }
            const char32_t cp = DecodeUtf8(text, i);
            if (cp == '\n')
                BreakLine(out_.glyphs.size());
            else if (cp != '\r')
                Place(cp);
        }
        BreakLine(out_.glyphs.size());
    }

private:
    float CurrentSize() const { return sizes_.Top() ? *sizes_.Top() : base_; }
    float CurrentMono(float size) const {
        const Length* m = mspaces_.Top();
        if (!m)
            return 0.0f;
        return std::max(0.0f, m->unit == Length::Em ? m->value * size : m->value);
    }
    // Where the next cell starts: the pen, moved by the kerning to the previous character.
    float Kerned(char32_t cp, float size, float mono) const {
        return mono == 0 && previous_ != 0 ? pen_ + font_.KerningForCodepoints(previous_, cp) * size : pen_;
    }

    void Apply(const Tag& tag) {
        Length len;
        if (EqualNoCase(tag.name, "size")) {
            if (tag.closing)
                sizes_.Pop();
            else if (tag.hasValue && ParseLength(tag.value, len, true)) {
                float size = len.value;
                if (len.unit == Length::Percent)
                    size = base_ * len.value / 100.0f;
                else if (len.unit == Length::Em)
                    size = base_ * len.value;
                else if (len.unit == Length::Relative)
                    size = base_ + len.value;
                sizes_.Push(std::max(0.0f, size));
            }
        } else if (EqualNoCase(tag.name, "mspace")) {
            if (tag.closing)
                mspaces_.Pop();
            else if (tag.hasValue && ParseLength(tag.value, len, false) && len.unit != Length::Percent)
                mspaces_.Push(len);
        }
    }

    void Place(char32_t cp) {
        const float size = CurrentSize();
        const float mono = CurrentMono(size);
        const int glyph = font_.GlyphIndex(cp == '\t' ? U' ' : cp);
        const Font::GlyphMetrics& m = font_.Metrics(glyph);
        const float advance = mono > 0 ? mono : m.advance * size;
        float cellX = Kerned(cp, size, mono);

        // Word wrap: the word being written moves to a new line when it runs past the width; a
        // word longer than the width breaks where it reaches the edge.
        if (s_.wordWrap && s_.rect.width > 0 && !IsSpace(cp) && cellX + advance > s_.rect.width &&
            out_.glyphs.size() > first_) {
            std::size_t breakAt = out_.glyphs.size();
            for (std::size_t k = out_.glyphs.size(); k-- > first_;)
                if (IsSpace(out_.glyphs[k].codepoint)) {
                    breakAt = k + 1;
                    break;
                }
            BreakLine(breakAt);
            cellX = Kerned(cp, size, mono);
        }

        LaidOutGlyph g;
        g.codepoint = cp;
        g.glyph = glyph;
        g.size = size;
        g.advance = advance;
        g.cellX = cellX;
        g.penX = mono > 0 ? cellX + (mono - m.advance * size) * 0.5f : cellX;
        g.box = Rect(g.penX + m.x0 * size, -m.y1 * size, (m.x1 - m.x0) * size, (m.y1 - m.y0) * size);
        g.line = static_cast<std::uint16_t>(out_.lines.size());
        if (out_.runs.empty() || out_.runs.back().size != size || out_.runs.back().monospace != mono) {
            TextRun run;
            run.firstGlyph = static_cast<std::uint32_t>(out_.glyphs.size());
            run.size = size;
            run.monospace = mono;
            out_.runs.push_back(run);
        }
        g.run = static_cast<std::uint16_t>(out_.runs.size() - 1);
        out_.runs.back().glyphCount += 1;
        out_.glyphs.push_back(g);

        pen_ = cellX + advance;
        previous_ = mono > 0 ? 0 : cp;
    }

    // Ends the line at glyph `end`; the glyphs after it start the next line.
    void BreakLine(std::size_t end) {
        TextLine l;
        l.firstGlyph = first_;
        l.glyphCount = static_cast<std::uint32_t>(end) - first_;
        for (std::size_t k = first_; k < end; ++k) {
            const LaidOutGlyph& g = out_.glyphs[k];
            l.size = std::max(l.size, g.size);
            if (!IsSpace(g.codepoint))
                l.width = g.cellX + g.advance;
        }
        if (l.glyphCount == 0)
            l.size = CurrentSize();
        out_.lines.push_back(l);

        const std::size_t moving = out_.glyphs.size() - end;
        const float shift = moving > 0 ? out_.glyphs[end].cellX : pen_;
        first_ = static_cast<std::uint32_t>(end);
        pen_ -= shift;
        for (std::size_t k = end; k < out_.glyphs.size(); ++k) {
            LaidOutGlyph& g = out_.glyphs[k];
            g.cellX -= shift;
            g.penX -= shift;
            g.box.x -= shift;
            g.line = static_cast<std::uint16_t>(out_.lines.size());
        }
        if (moving == 0)
            previous_ = 0;
    }

    const TextSettings& s_;
    TextLayoutResult& out_;
    const Font& font_;
    const float base_;
    StyleStack<float> sizes_;
    StyleStack<Length> mspaces_;
    // The line being filled.
    std::uint32_t first_ = 0;
    float pen_ = 0;
    char32_t previous_ = 0; // for kerning; 0 after a monospace cell or at a line start
};

// Pass 2: each line as high as its largest size, the lines stacked with the font's gap and the
// label's spacing, then the block and every line placed in the rect by the alignment.
void AlignLines(const TextSettings& s, TextLayoutResult& out) {
    const Font& font = *s.font;
    const float base = std::max(0.0f, s.fontSize);
    float total = 0;
    for (std::size_t k = 0; k < out.lines.size(); ++k) {
        TextLine& l = out.lines[k];
        const float size = l.size;
        l.height = size * (font.ascent() - font.descent());
        l.top = total;
        l.baseline = total + size * font.ascent();
        total += l.height;
        if (k + 1 < out.lines.size())
            total += size * font.lineGap() + s.lineSpacing * base;
        out.width = std::max(out.width, l.width);
    }
    out.height = total;

    const int column = static_cast<int>(s.alignment) % 3; // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(s.alignment) / 3;    // 0 top, 1 middle, 2 bottom
    const float yOffset = s.rect.y + (row == 0   ? 0.0f
                                      : row == 1 ? (s.rect.height - total) * 0.5f
                                                 : s.rect.height - total);
    float left = s.rect.x + s.rect.width, right = s.rect.x;
    for (TextLine& l : out.lines) {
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
    out.Clear();
    if (!s.font)
        return;
    LineBreaker(s, out).Run(text);
    AlignLines(s, out);
}

} // namespace engine
