/*
 * Lays out a label's text on demand and keeps the result until the text, a setting or the rect
 * differs from the last run. Measuring for the preferred size uses a separate buffer, so it leaves
 * the kept layout untouched.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    // Must compare each setting that LayoutIn fills in; one left out would let a stale layout be
    // returned after it changed.
    return a.font == b.font && a.fontSize == b.fontSize && a.alignment == b.alignment &&
           a.richText == b.richText && a.wordWrap == b.wordWrap && a.lineSpacing == b.lineSpacing &&
           a.rect == b.rect;
}
} // namespace

Text::Text() : Graphic(Kind::Text) {
    raycastTarget = false;
}

const Font* Text::activeFont() const {
    return font ? font : Font::Default();
}

const TextLayoutResult& Text::Layout() const {
    const RectTransform* r = rectTransform();
    return LayoutIn(r ? r->rect() : Rect{});
}

const TextLayoutResult& Text::LayoutIn(const Rect& rect) const {
    TextSettings s;
    s.font = activeFont();
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.richText = richText;
    s.wordWrap = wordWrap;
    s.lineSpacing = lineSpacing;
    s.rect = rect;
    if (!laidOut_ || laidOutText_ != text || !SameSettings(s, laidOutSettings_)) {
        LayoutText(text, s, layout_);
        laidOutText_ = text;
        laidOutSettings_ = s;
        laidOut_ = true;
    }
    return layout_;
}

// The text's natural extent: laid out without a rect, so nothing wraps or clips.
const TextLayoutResult& Text::Measure() const {
    TextSettings s;
    s.font = activeFont();
    s.fontSize = fontSize;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    // Nothing is compared here, so preferredWidth and preferredHeight each cost a full layout.
    LayoutText(text, s, measured_);
    return measured_;
}

float Text::preferredWidth() const {
    return Measure().width;
}
float Text::preferredHeight() const {
    return Measure().height;
}

} // namespace engine
