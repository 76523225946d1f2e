#pragma once
// Building blocks for interface objects: canvases, rounded panels, icons, labels, buttons and
// sliders in one look (the theme in content/UI/Theme.json), placed with a few anchoring
// helpers. Every builder of an interface (the game canvas, the loading scene, the consent
// prompt, the ad panel) uses these, so that one palette and one set of type sizes hold across
// the game.
//
// Coordinates are canvas units at the 1080x1920 reference of a portrait phone, x right and
// y down. Place() anchors an object at a point of its parent and puts its pivot on the same
// point, so an offset reads from that edge or corner: Place(r, Anchor::BottomRight, {-40, -40},
// {200, 200}) sits 40 units in from the bottom-right corner.
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;
struct Sprite;
enum class TextAlignment;
} // namespace engine

namespace content::ui {

// The interface's look, read from content "UI/Theme" on first use.
struct Theme {
    // Colours.
    engine::Color backdrop;       // dimming behind a modal panel
    engine::Color panel;          // panels and cards
    engine::Color panelShade;     // the darker strip under a card, and wells inside it
    engine::Color ink;            // text on panels
    engine::Color inkMuted;       // secondary text on panels
    engine::Color inkMutedOnDark; // secondary text on a dark ground (the ad, the banner)
    engine::Color inkOnAccent;
    engine::Color inkOnScreen; // text drawn straight over the 3D view
    engine::Color outline;     // the soft shadow drawn behind text over the 3D view
    engine::Color accent;      // the main action (buy)
    engine::Color secondary;   // other actions (map arrows, settings)
    engine::Color reward;      // the reward-for-a-video action
    engine::Color gold;        // coins
    engine::Color disabled;    // a control that cannot be used now
    engine::Color inkDisabled;
    // Type sizes (canvas units).
    float titleSize = 0;
    float headingSize = 0;
    float bodySize = 0;
    float captionSize = 0;
    float moneySize = 0;
    // Shapes and spacing.
    float panelRadius = 0;
    float buttonRadius = 0;
    float margin = 0; // from the screen's edges
    float gap = 0;    // between neighbouring elements
    // Room kept free at the bottom of the screen for the ad banner strip.
    float bannerHeight = 0;
};

// The theme of the content folder in use. Throws ContentError naming the file and field.
const Theme& GetTheme();
// Forgets the theme read, so that the next GetTheme reads the content folder again.
void ResetTheme();

// Anchor points of a rect: (0, 0) is its top-left corner, (1, 1) its bottom-right.
namespace Anchor {
inline const engine::Vector2 TopLeft{0.0f, 0.0f};
inline const engine::Vector2 Top{0.5f, 0.0f};
inline const engine::Vector2 TopRight{1.0f, 0.0f};
inline const engine::Vector2 Left{0.0f, 0.5f};
inline const engine::Vector2 Center{0.5f, 0.5f};
inline const engine::Vector2 Right{1.0f, 0.5f};
inline const engine::Vector2 BottomLeft{0.0f, 1.0f};
inline const engine::Vector2 Bottom{0.5f, 1.0f};
inline const engine::Vector2 BottomRight{1.0f, 1.0f};
} // namespace Anchor

// Insets from the parent's edges, for objects that stretch with it.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// --- sprites: shapes and icons the renderer draws sharp at any size ---
// A rectangle with rounded corners of this radius (canvas units).
const engine::Sprite* RoundedSprite(float radius);
const engine::Sprite* CircleSprite();
// An icon by name: "coin", "video", "gear", "sound_on", "sound_off", "vibration_on",
// "vibration_off", "hand", "lock", "arrow_left", "arrow_right", "arrow_up", "arrow_down".
const engine::Sprite* IconSprite(std::string_view icon);

// --- placement ---
// An empty interface object under `parent`, centred, 100 x 100.
engine::RectTransform* Node(std::string_view name, engine::Transform* parent);
// Anchors the object and its pivot at `anchor` of the parent, `offset` away, `size` big.
engine::RectTransform* Place(engine::RectTransform* rect, engine::Vector2 anchor, engine::Vector2 offset,
                             engine::Vector2 size);
// Stretches the object over its parent, less the insets.
engine::RectTransform* Fill(engine::RectTransform* rect, Insets insets = {});
engine::RectTransform* RectOf(const engine::GameObject* object);

// --- objects ---
// A root canvas over the whole screen at the reference resolution, keeping its width.
engine::Canvas* MakeCanvas(std::string_view name, int sortingOrder = 0);
// A rounded panel in a colour; panels take pointer hits, so taps on them stay off the scene.
engine::Image* Panel(std::string_view name, engine::Transform* parent, const engine::Color& color,
                     float radius);
// A sprite (or a plain colour without one) over the whole of `rect`.
engine::Image* ImageOn(engine::RectTransform* rect, const engine::Sprite* sprite, const engine::Color& color,
                       bool raycastTarget);
// An icon (see IconSprite) tinted in a colour; icons let taps through.
engine::Image* Icon(std::string_view name, engine::Transform* parent, std::string_view icon,
                    const engine::Color& color);
// The pointing hand of hints and captures: a white hand with a dark edge, in a box of `size`.
// The box's pivot is the fingertip, so placing the box places the point it taps.
engine::RectTransform* PointingHand(std::string_view name, engine::Transform* parent, engine::Vector2 size);
// A full-screen layer that dims what lies behind and catches every tap.
engine::Image* Backdrop(std::string_view name, engine::Transform* parent);
// A label that lets taps through. Fills its parent until placed.
engine::Text* Label(std::string_view name, engine::Transform* parent, std::string_view text, float size,
                    const engine::Color& color, engine::TextAlignment alignment);

enum class ButtonStyle {
    Accent,    // the main action
    Secondary, // other actions
    Reward,    // an action paid with a video
    Plain,     // a panel-coloured button (toggles in a panel)
};
struct ButtonParts {
    engine::Button* button = nullptr;
    engine::Image* background = nullptr;
    engine::Text* label = nullptr; // nullptr without a caption
    engine::Image* icon = nullptr; // nullptr without an icon
};
// A rounded button named `name` (the name scripts click). A caption and an icon are optional:
// with both, the icon sits left of the caption. A disabled button turns grey, caption and icon
// included. Place it with Place(RectOf(parts.button->gameObject()), ...).
ButtonParts MakeButton(std::string_view name, engine::Transform* parent, ButtonStyle style,
                       std::string_view caption = {}, std::string_view icon = {});
// The colours a style draws in while usable.
engine::Color StyleColor(ButtonStyle style);

struct SliderParts {
    engine::Slider* slider = nullptr;
    engine::Image* track = nullptr;
    engine::Image* fill = nullptr;
    engine::Image* handle = nullptr; // nullptr when made without one
};
// A horizontal bar from 0 to 1; with `handle`, a knob the player can drag; without, a
// progress bar that takes no input.
SliderParts MakeSlider(std::string_view name, engine::Transform* parent, const engine::Color& fillColor,
                       bool handle);

} // namespace content::ui
