#pragma once
// Text: a rich-text label (markup in TextLayout.h) measured exactly from its font. The layout
// is kept and only redone when the text, a setting or the rect changes. Labels do not take
// pointer hits unless raycastTarget is set, so floating labels never block a tap.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace engine {

class Font;

class Text : public Graphic {
public:
    std::string text;
    // In canvas units (pixels at the reference resolution).
    float fontSize = 36.0f;
    // nullptr: the default font.
    const Font* font = nullptr;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool richText = true;
    bool wordWrap = false;
    float lineSpacing = 0.0f;

    Text();

    const Font* activeFont() const;
    // The layout in the object's current rect.
    const TextLayoutResult& Layout() const;
    // The layout in a given rect (the layout pass passes the rect it computed).
    const TextLayoutResult& LayoutIn(const Rect& rect) const;
    // The size the text needs on one line per line break (no wrapping).
    float preferredWidth() const;
    float preferredHeight() const;
    // The characters shown, markup removed.
    const std::string& GetParsedText() const { return Layout().parsedText; }

private:
    // Into a kept buffer: labels are measured every frame by their fitters.
    const TextLayoutResult& Measure() const;
    mutable TextLayoutResult measured_;
    mutable TextLayoutResult layout_;
    mutable std::string laidOutText_;
    mutable TextSettings laidOutSettings_;
    mutable bool laidOut_ = false;
};

} // namespace engine
