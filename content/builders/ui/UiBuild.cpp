#include "content/builders/ui/UiBuild.h"

#include "content/builders/Content.h"
#include "content/builders/ui/UiFields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/interface/ButtonLook.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace content::ui {

namespace {

using engine::Color;
using engine::Vector2;

// Empty means that the next GetTheme reads the file.
std::unique_ptr<Theme>& Loaded() {
    static std::unique_ptr<Theme> theme;
    return theme;
}

Theme ReadTheme(const std::string& file) {
    const Json json = ReadJsonFile(file);
    const UiFields f(json, file);
    Theme t;
    t.backdrop = f.Color("backdrop");
    t.panel = f.Color("panel");
    t.panelShade = f.Color("panelShade");
    t.ink = f.Color("ink");
    t.inkMuted = f.Color("inkMuted");
    t.inkMutedOnDark = f.Color("inkMutedOnDark");
    t.inkOnAccent = f.Color("inkOnAccent");
    t.inkOnScreen = f.Color("inkOnScreen");
    t.outline = f.Color("outline");
    t.accent = f.Color("accent");
    t.secondary = f.Color("secondary");
    t.reward = f.Color("reward");
    t.gold = f.Color("gold");
    t.disabled = f.Color("disabled");
    t.inkDisabled = f.Color("inkDisabled");
    t.titleSize = f.Size("titleSize");
    t.headingSize = f.Size("headingSize");
    t.bodySize = f.Size("bodySize");
    t.captionSize = f.Size("captionSize");
    t.moneySize = f.Size("moneySize");
    t.panelRadius = f.Size("panelRadius");
    t.buttonRadius = f.Size("buttonRadius");
    t.margin = f.Size("margin");
    t.gap = f.Size("gap");
    t.bannerHeight = f.Size("bannerHeight");
    return t;
}

} // namespace

// The content folder is consulted only when the cache is empty, so a change of folder shows up
// only after ResetTheme. Register calls the two in a row for that reason, which also brings a bad
// theme file to light at start-up.
const Theme& GetTheme() {
    auto& theme = Loaded();
    if (!theme)
        theme = std::make_unique<Theme>(ReadTheme(Folder() + "/UI/Theme.json"));
    return *theme;
}

// Destroys the theme, so references taken from GetTheme earlier must not be used after this call.
void ResetTheme() {
    Loaded().reset();
}

const engine::Sprite* RoundedSprite(float radius) {
    // Whole radii keep the number of different sprites small and make the name match the shape:
    // 17.6 becomes 18, named "ui_rounded_18" and 36 by 36. The lower limit of 1 keeps a tiny, zero
    // or negative radius from asking for an empty picture.
    const float r = std::max(1.0f, std::round(radius));
    const std::string name = "ui_rounded_" + std::to_string(static_cast<int>(r));
    if (const engine::Sprite* s = engine::Sprites::Find(name))
        return s;
    return engine::Sprites::RegisterRounded(name, {2 * r, 2 * r}, r);
}

const engine::Sprite* CircleSprite() {
    if (const engine::Sprite* s = engine::Sprites::Find("ui_circle"))
        return s;
    // One size serves every use; the rect it is drawn in decides how large it appears.
    return engine::Sprites::RegisterCircle("ui_circle", {64, 64});
}

// An unknown name is a mistake in the calling code, hence logic_error and not a content error.
const engine::Sprite* IconSprite(std::string_view icon) {
    const std::optional<engine::SpriteIcon> found = engine::SpriteIconFromName(icon);
    if (!found)
        throw std::logic_error("no interface icon is called " + std::string(icon));
    // The key is built from the icon's own name and not from the argument, so whatever maps to the
    // same icon shares one sprite.
    const std::string name = "ui_icon_" + std::string(engine::SpriteIconName(*found));
    if (const engine::Sprite* s = engine::Sprites::Find(name))
        return s;
    return engine::Sprites::RegisterIcon(name, *found, {64, 64});
}

// A null parent makes a root object, as MakeCanvas needs. The RectTransform is there from
// creation, which the cast below relies on.
engine::RectTransform* Node(std::string_view name, engine::Transform* parent) {
    engine::GameObject* o = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    return o->transformAs<engine::RectTransform>();
}

// One point serves as both anchors and as pivot, so the rect's own left edge, centre or corner is
// pinned to the same spot of the parent, moved by the offset. As the two anchors coincide, the
// size delta is the full size. Any pivot set earlier is overwritten.
engine::RectTransform* Place(engine::RectTransform* rect, Vector2 anchor, Vector2 offset, Vector2 size) {
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offset);
    return rect;
}

// Stretches the rect over its parent, less the insets, so it follows later changes of the parent's
// size. The size delta is relative to the parent: insets of 60 on the left and 0 on the right give
// a width delta of -60 and move the centre by 30.
engine::RectTransform* Fill(engine::RectTransform* rect, Insets insets) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({-(insets.left + insets.right), -(insets.top + insets.bottom)});
    rect->SetAnchoredPosition({(insets.left - insets.right) * 0.5f, (insets.top - insets.bottom) * 0.5f});
    return rect;
}

// Meant for objects that have a RectTransform, such as those made by Node.
engine::RectTransform* RectOf(const engine::GameObject* object) {
    return object->transformAs<engine::RectTransform>();
}

engine::Canvas* MakeCanvas(std::string_view name, int sortingOrder) {
    engine::RectTransform* rect = Node(name, nullptr);
    auto* canvas = rect->gameObject()->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1080.0f, 1920.0f};
    // At 0 the scale follows the width alone: the canvas stays 1080 units wide and its height
    // varies with the screen's shape.
    canvas->matchWidthOrHeight = 0.0f;
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// A null sprite is allowed and is what Backdrop passes. The raycast flag decides whether the image
// takes pointer hits or lets them through to what lies behind.
engine::Image* ImageOn(engine::RectTransform* rect, const engine::Sprite* sprite, const Color& color,
                       bool raycastTarget) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

// Takes pointer hits, so presses on the panel do not reach what is behind it. The caller still has
// to place it.
engine::Image* Panel(std::string_view name, engine::Transform* parent, const Color& color, float radius) {
    return ImageOn(Node(name, parent), RoundedSprite(radius), color, true);
}

engine::Image* Icon(std::string_view name, engine::Transform* parent, std::string_view icon,
                    const Color& color) {
    // Takes no hits, so a press on a button's icon lands on the button's background.
    engine::Image* image = ImageOn(Node(name, parent), IconSprite(icon), color, false);
    image->preserveAspect = true;
    return image;
}

engine::RectTransform* PointingHand(std::string_view name, engine::Transform* parent, Vector2 size) {
    const Theme& t = GetTheme();
    engine::RectTransform* box = Node(name, parent);
    // The pivot marks the fingertip, so positioning or rotating the box works from that point. For
    // a box of 200 by 200 it lies 84 and 12 units in. Lay the result out with SetAnchors and
    // SetAnchoredPosition; Place would replace this pivot.
    box->SetPivot({0.42f, 0.06f});
    box->SetSizeDelta(size);
    // The edge is the same hand, a little larger and darker, drawn first.
    engine::RectTransform* edge = Fill(Node("Edge", box));
    // Fill gave the edge a central pivot, so it grows evenly around the picture: at 200 by 200 its
    // rect becomes 228 by 220, reaching 14 units past each side and 10 past top and bottom.
    edge->SetLocalScale({1.14f, 1.1f, 1.0f});
    engine::Image* shadow = ImageOn(edge, IconSprite("hand"), t.outline, false);
    shadow->preserveAspect = true;
    engine::Image* hand = ImageOn(Fill(Node("Picture", box)), IconSprite("hand"), t.inkOnScreen, false);
    hand->preserveAspect = true;
    return box;
}

// Covers the whole parent and takes pointer hits, which keeps presses from whatever is behind it.
engine::Image* Backdrop(std::string_view name, engine::Transform* parent) {
    return ImageOn(Fill(Node(name, parent)), nullptr, GetTheme().backdrop, true);
}

engine::Text* Label(std::string_view name, engine::Transform* parent, std::string_view text, float size,
                    const Color& color, engine::TextAlignment alignment) {
    // The text box fills the parent and the alignment positions the text inside it. A caller that
    // needs a narrower box can call Fill again, as MakeButton does.
    auto* label = Fill(Node(name, parent))->gameObject()->AddComponent<engine::Text>();
    label->text = std::string(text);
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

Color StyleColor(ButtonStyle style) {
    const Theme& t = GetTheme();
    switch (style) {
    case ButtonStyle::Accent:
        return t.accent;
    case ButtonStyle::Secondary:
        return t.secondary;
    case ButtonStyle::Reward:
        return t.reward;
    case ButtonStyle::Plain:
        return t.panelShade;
    }
    // Reached only by a value outside the enumerators above.
    return t.accent;
}

// Background, button and look share one object, and the icon and label are its children. An empty
// caption or icon skips that child and leaves its entry in the returned parts unset.
ButtonParts MakeButton(std::string_view name, engine::Transform* parent, ButtonStyle style,
                       std::string_view caption, std::string_view icon) {
    const Theme& t = GetTheme();
    ButtonParts parts;
    engine::RectTransform* rect = Node(name, parent);
    // A starting size only; the caller may lay the button out again, since the children are
    // anchored to it.
    rect->SetSizeDelta({320, 140});
    parts.background = ImageOn(rect, RoundedSprite(t.buttonRadius), StyleColor(style), true);
    parts.button = rect->gameObject()->AddComponent<engine::Button>();
    // The look below shows the disabled state; the control's own tint only darkens a press.
    parts.button->colors.disabled = Color::white();
    // Goes with the fills in StyleColor: Plain sits on the panel shade and needs the ordinary ink.
    // A new style has to be considered in both places.
    const Color ink = style == ButtonStyle::Plain ? t.ink : t.inkOnAccent;
    auto* look = rect->gameObject()->AddComponent<ButtonLook>();
    look->_control = parts.button;
    // Each visible part is registered with its normal and its disabled colour; the icon and the
    // label follow below when they exist.
    look->Add(parts.background, parts.background->color, t.disabled);
    const bool both = !caption.empty() && !icon.empty();
    // Beside a caption the icon is a square at the left edge. Alone it fills the button less 24
    // units on each side, 272 by 92 at the starting size, and keeps its proportions within that.
    if (!icon.empty()) {
        parts.icon = Icon("Icon", rect, icon, ink);
        if (both)
            Place(RectOf(parts.icon->gameObject()), Anchor::Left, {t.gap * 1.5f, 0},
                  {t.bodySize * 1.4f, t.bodySize * 1.4f});
        else
            Fill(RectOf(parts.icon->gameObject()), {24, 24, 24, 24});
        look->Add(parts.icon, ink, t.inkDisabled);
    }
    if (!caption.empty()) {
        // Ends the icon's space exactly where the icon ends: with a gap of 20 and a body size of
        // 40 the icon starts at 30, is 56 wide, and the label's box begins at 86. The caption is
        // therefore centred in the remaining width, not in the whole button.
        const float left = both ? t.gap * 1.5f + t.bodySize * 1.4f : 0.0f;
        parts.label = Label("Label", rect, caption, t.bodySize, ink, engine::TextAlignment::Center);
        Fill(RectOf(parts.label->gameObject()), {left, 0, 0, 0});
        look->Add(parts.label, ink, t.inkDisabled);
    }
    return parts;
}

// With a handle this is a control the player can drag; without one it only displays a value, so it
// is not interactable and its track lets pointer hits through.
SliderParts MakeSlider(std::string_view name, engine::Transform* parent, const Color& fillColor,
                       bool handle) {
    const Theme& t = GetTheme();
    SliderParts parts;
    engine::RectTransform* rect = Node(name, parent);
    rect->SetSizeDelta({600, 48});
    parts.track = ImageOn(rect, RoundedSprite(24), t.panelShade, handle);
    parts.slider = rect->gameObject()->AddComponent<engine::Slider>();
    parts.slider->interactable = handle;
    // A display-only slider counts as disabled, and white keeps its track from being tinted for
    // that.
    parts.slider->colors.disabled = Color::white();
    engine::RectTransform* area = Fill(Node("Fill Area", rect), {4, 4, 4, 4});
    // The area is 4 units smaller on each side, so the 48-high track leaves 40, and a radius of 20
    // keeps the ends as round as the track's 24.
    parts.fill = ImageOn(Fill(Node("Fill", area)), RoundedSprite(20), fillColor, false);
    parts.slider->fillRect = RectOf(parts.fill->gameObject());
    if (handle) {
        engine::RectTransform* knob = Node("Handle", area);
        knob->SetPivot({0.5f, 0.5f});
        // Larger than the track's height of 48, so the knob stands out by 8 units above and below.
        knob->SetSizeDelta({64, 64});
        // The knob takes no hits itself; the track behind it does.
        parts.handle = ImageOn(knob, CircleSprite(), t.panel, false);
        parts.slider->handleRect = knob;
    }
    parts.slider->SetTargetGraphic(parts.track);
    // Set after the fill and handle are attached, so the starting zero applies to both, and
    // without a change notification.
    parts.slider->SetValueWithoutNotify(0.0f);
    return parts;
}

} // namespace content::ui
