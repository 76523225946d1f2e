// Rich-text layout against the real font: runs, monospace cells, markup that must vanish,
// measurement, alignment and wrapping.
#include "engine/ui/TextLayout.h"
#include "engine/files/Files.h"
#include "engine/ui/Font.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class TextLayouts : public testing_support::EngineTest {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // the font without checking it for null.
    void SetUp() override {
        EngineTest::SetUp();
        font = Font::Default();
        ASSERT_NE(font, nullptr) << "DejaVu Sans is installed with the build dependencies";
    }
    // Lays text out with defaults that make positions easy to predict: the rect starts at the
    // origin, lines start at its top left and nothing wraps, so a glyph's cellX is its distance
    // from the start of the line.
    TextLayoutResult Lay(std::string_view text, float size = 40.0f, Rect rect = {0, 0, 1000, 200},
                         TextAlignment alignment = TextAlignment::TopLeft, bool wrap = false) {
        TextSettings s;
        s.font = font;
        s.fontSize = size;
        s.rect = rect;
        s.alignment = alignment;
        s.wordWrap = wrap;
        TextLayoutResult out;
        LayoutText(text, s, out);
        return out;
    }
    float Width(std::string_view text, float size) { return Lay(text, size).width; }
    const Font* font = nullptr;
};

// The size tag splits the text into "$1.5K/", glyphs 0 to 5 at the base size of 40, and "sec",
// glyphs 6 to 8 at 25. The closing font tag has no opening partner, yet it is dropped from the
// parsed text and starts no third run.
TEST_F(TextLayouts, IncomeCounterMarkupGivesTwoRunsAndDropsTheStrayClosingTag) {
    const auto laid = Lay("$1.5K/<size=25>sec</font>", 40.0f);
    EXPECT_EQ(laid.parsedText, "$1.5K/sec");
    ASSERT_EQ(laid.runs.size(), 2u);
    EXPECT_EQ(laid.runs[0].glyphCount, 6u);
    EXPECT_EQ(laid.runs[0].size, 40.0f);
    EXPECT_EQ(laid.runs[1].firstGlyph, 6u);
    EXPECT_EQ(laid.runs[1].glyphCount, 3u);
    EXPECT_EQ(laid.runs[1].size, 25.0f);
    // "sec" is as wide as on its own at 25; the slash and "s" are not kerned at differing sizes.
    const LaidOutGlyph& s = laid.glyphs[6];
    const LaidOutGlyph& c = laid.glyphs[8];
    // From the left edge of the "s" cell to the right edge of the "c" cell, which leaves out
    // whatever joins the run to the slash before it.
    EXPECT_NEAR(c.cellX + c.advance - s.cellX, Width("sec", 25.0f), 1e-3f);
    // The total is the two runs measured apart plus the kerning of the pair where they meet. That
    // kerning is scaled by 25, the size of the right-hand glyph, not by 40.
    EXPECT_NEAR(laid.width,
                Width("$1.5K/", 40.0f) + Width("sec", 25.0f) + font->KerningForCodepoints('/', 's') * 25.0f,
                1e-3f);
    // Both runs share the baseline of the one line.
    EXPECT_EQ(laid.lines.size(), 1u);
    EXPECT_EQ(laid.glyphs[0].baseline, laid.glyphs[8].baseline);
    EXPECT_LT(laid.glyphs[8].box.height, laid.glyphs[0].box.height);
}

// At size 50 a width of 0.6em is 30, so the five characters of "10:05" start at 0, 30, 60, 90 and
// 120, and the "s" after the closing tag starts at 150. A narrow colon takes as much room as a
// digit, which keeps a running timer from shifting.
TEST_F(TextLayouts, MonospaceGivesEveryCharacterTheSameCellCentredOnIt) {
    const auto laid = Lay("<mspace=0.6em>10:05</mspace>s", 50.0f);
    EXPECT_EQ(laid.parsedText, "10:05s");
    ASSERT_EQ(laid.runs.size(), 2u);
    EXPECT_EQ(laid.runs[0].glyphCount, 5u);
    EXPECT_FLOAT_EQ(laid.runs[0].monospace, 30.0f);
    EXPECT_EQ(laid.runs[1].monospace, 0.0f);
    for (int i = 0; i < 5; ++i) {
        const LaidOutGlyph& g = laid.glyphs[static_cast<std::size_t>(i)];
        EXPECT_NEAR(g.cellX, 30.0f * static_cast<float>(i), 1e-4f) << i;
        EXPECT_FLOAT_EQ(g.advance, 30.0f);
        // Font metrics are per unit of font size, hence the factor of 50. What the glyph leaves
        // free of its 30 wide cell is split evenly, so the pen starts half of that past the cell's
        // left edge.
        const float own = font->Metrics(g.glyph).advance * 50.0f;
        EXPECT_NEAR(g.penX - g.cellX, (30.0f - own) / 2, 1e-4f) << "centred in its cell";
    }
    EXPECT_NEAR(laid.glyphs[5].cellX, 150.0f, 1e-4f) << "proportional again after the closing tag";
    // An absolute cell width, and the em measured at the size in effect.
    EXPECT_NEAR(Lay("<mspace=12>abc").glyphs[2].cellX, 24.0f, 1e-4f);
    // The em follows the size tag before it: 1em at size 20 is 20, not the 40 of the base size.
    EXPECT_NEAR(Lay("<size=20><mspace=1em>ab").glyphs[1].cellX, 20.0f, 1e-4f);
}

// Well-formed tags vanish whether they are known or not, and closing tags with nothing to close
// are ignored. Sizes can be absolute or relative to the base of 40: 50% gives 20, +4 gives 44 and
// 1.5em gives 60, while an unreadable value leaves 40. A bracket stays as text when no tag follows
// it: a space or ">" right after it, a line break inside, or no closing bracket. A byte that is
// not valid UTF-8 is replaced by U+FFFD.
TEST_F(TextLayouts, MarkupThatIsNotOursShowsNothingAndNeverFails) {
    struct Case {
        const char* text;
        const char* shown;
        float lastSize; // of the last character, base 40
    } cases[] = {
        {"a<b>c</b>", "ac", 40},
        {"</size></mspace>x", "x", 40},
        {"<size=20>a</size>b", "ab", 40},
        {"<size=20>a</size></size>b", "ab", 40},
        {"<size=abc>t", "t", 40},
        {"<size=50%>t", "t", 20},
        {"<size=+4>t", "t", 44},
        {"<size=-4>t", "t", 36},
        {"<size=1.5em>t", "t", 60},
        {"<size=\"30\">t", "t", 30},
        {"a<font=\"Bold SDF\">b</font>c", "abc", 40},
        {"<color=#ff0000 alpha=1>t", "t", 40},
        {"x < y > z", "x < y > z", 40},
        {"a<>b", "a<>b", 40},
        {"open <size=30", "open <size=30", 40},
        {"<size=30\n>t", "<size=30\n>t", 40},
        {"caf\xC3\xA9 \xFF!", "caf\xC3\xA9 \xEF\xBF\xBD!", 40},
    };
    for (const auto& c : cases) {
        const auto laid = Lay(c.text);
        EXPECT_EQ(laid.parsedText, c.shown) << c.text;
        // Must be fatal, since back() on an empty list is undefined.
        ASSERT_FALSE(laid.glyphs.empty()) << c.text;
        EXPECT_FLOAT_EQ(laid.glyphs.back().size, c.lastSize) << c.text;
    }
    // With rich text off even a valid tag is ordinary text.
    TextSettings plain;
    plain.font = font;
    plain.richText = false;
    TextLayoutResult out;
    LayoutText("<size=10>a", plain, out);
    EXPECT_EQ(out.parsedText, "<size=10>a");
}

// Width scales linearly with the font size and is the sum of the advances plus the kerning of each
// pair, so "AV" comes out narrower than its letters apart.
TEST_F(TextLayouts, MeasuresFromTheFontWithKerning) {
    EXPECT_NEAR(Width("iiii", 40), 4 * Width("i", 40), 1e-3f);
    EXPECT_NEAR(Width("i", 80), 2 * Width("i", 40), 1e-3f);
    EXPECT_LT(Width("AV", 40), Width("A", 40) + Width("V", 40)) << "the pair is kerned";
    EXPECT_NEAR(Width("A", 40), font->Metrics(font->GlyphIndex('A')).advance * 40, 1e-4f);
    EXPECT_NEAR(Width("ab  ", 40), Width("ab", 40), 1e-4f) << "trailing blanks take no width";
    const auto two = Lay("Ag\nAg", 40);
    ASSERT_EQ(two.lines.size(), 2u);
    // The descent is negative, so subtracting it adds the part below the baseline to the height.
    EXPECT_NEAR(two.lines[0].height, 40 * (font->ascent() - font->descent()), 1e-3f);
    // The line gap counts only between lines: once for two lines, and not after the last.
    EXPECT_NEAR(two.height, 2 * two.lines[0].height + 40 * font->lineGap(), 1e-3f);
    // Glyph 1 is the "g" of the first line; y grows downwards, so its lowest edge must lie above
    // the top of the second line.
    EXPECT_LT(two.glyphs[1].box.yMax(), two.lines[1].top + 1e-3f) << "descender stays on its line";
}

// The rect spans 100 to 500 across and 50 to 350 down. Its offset from the origin matters: a
// layout that used only the width and height would pass with a rect at zero but fails here.
TEST_F(TextLayouts, AlignmentPlacesLinesInTheRect) {
    const Rect rect{100, 50, 400, 300};
    const float w = Width("Buy", 40);
    const auto centre = Lay("Buy", 40, rect, TextAlignment::Center);
    EXPECT_NEAR(centre.bounds.x, 100 + (400 - w) / 2, 1e-3f);
    EXPECT_NEAR(centre.bounds.y, 50 + (300 - centre.height) / 2, 1e-3f);
    const auto right = Lay("Buy", 40, rect, TextAlignment::BottomRight);
    EXPECT_NEAR(right.bounds.xMax(), 500, 1e-3f);
    EXPECT_NEAR(right.bounds.yMax(), 350, 1e-3f);
    for (const auto& g : right.glyphs)
        EXPECT_NEAR(g.baseline, right.lines[0].baseline, 1e-6f);
}

// The limit is the width of "merge parts" plus 1 for rounding. The space after "parts" is kept in
// the text but takes no width at the line's end, so it does not push the word down. Each wrap
// shows up as a line break inserted in parsedText.
TEST_F(TextLayouts, WordWrapBreaksAtSpacesAndSplitsWordsLongerThanALine) {
    const float width = Width("merge parts", 40) + 1;
    const auto laid = Lay("merge parts to level up", 40, {0, 0, width, 500}, TextAlignment::TopLeft, true);
    EXPECT_EQ(laid.parsedText, "merge parts \nto level up") << "the space stays at the end of its line";
    ASSERT_EQ(laid.lines.size(), 2u);
    EXPECT_NEAR(laid.glyphs[laid.lines[1].firstGlyph].cellX, 0.0f, 1e-4f);
    for (const auto& line : laid.lines)
        EXPECT_LE(line.width, width);
    // With no space to break at, the word is cut wherever the next letter would not fit, here
    // after three letters.
    const auto split = Lay("abcdefgh", 40, {0, 0, Width("abc", 40) + 1, 500}, TextAlignment::TopLeft, true);
    EXPECT_EQ(split.parsedText, "abc\ndef\ngh");
}

// A missing file and a file with the wrong content both give null and a log entry that names the
// file. Layout with no font set gives an empty result instead of failing.
TEST_F(TextLayouts, AMissingFontWarnsAndLaysOutNothing) {
    EXPECT_EQ(Font::Load(TempDir() + "/none.ttf"), nullptr);
    EXPECT_TRUE(LogContains("none.ttf"));
    Files::WriteAllText(TempDir() + "/bad.ttf", "not a font at all");
    EXPECT_EQ(Font::Load(TempDir() + "/bad.ttf"), nullptr);
    EXPECT_TRUE(LogContains("bad.ttf is not a TrueType font"));

    TextSettings none;
    TextLayoutResult out;
    LayoutText("anything", none, out);
    EXPECT_TRUE(out.glyphs.empty());
    EXPECT_EQ(out.width, 0.0f);
}

// The bitmap has whole pixels while the layout box is fractional, so the two can differ slightly
// and the checks allow 2 pixels in width and 1 in offset. yOffset counts from the baseline, which
// is why the baseline is subtracted from the box's top.
TEST_F(TextLayouts, GlyphBitmapsForTheAtlasMatchTheLayoutBoxes) {
    const auto laid = Lay("g", 64);
    Font::Bitmap bitmap;
    ASSERT_TRUE(font->RenderGlyph(laid.glyphs[0].glyph, 64, bitmap));
    EXPECT_NEAR(static_cast<float>(bitmap.width), laid.glyphs[0].box.width, 2.0f);
    EXPECT_NEAR(static_cast<float>(bitmap.yOffset), laid.glyphs[0].box.y - laid.glyphs[0].baseline, 1.0f);
    int inked = 0;
    for (auto p : bitmap.pixels)
        inked += p > 128;
    EXPECT_GT(inked, 20);
    EXPECT_FALSE(font->RenderGlyph(font->GlyphIndex(' '), 64, bitmap)) << "blanks have no bitmap";
    // The distance field goes into the same bitmap object as the plain glyph, so its size and
    // pixel list must both have been replaced for the count to agree.
    ASSERT_TRUE(font->RenderGlyphSDF(laid.glyphs[0].glyph, 64, 4, 16.0f, bitmap));
    EXPECT_EQ(bitmap.width * bitmap.height, static_cast<int>(bitmap.pixels.size()));
}

} // namespace
