#pragma once
// Sprites: named images for Image components, registered once and kept for the whole run, like
// templates. Every sprite has a size in pixels, so layout and raycasts work the same headless and
// on screen. A sprite is one of:
//   - a picture file under the content folder (RegisterFile);
//   - a procedural shape the renderer draws itself, sharp at any size:
//       Rectangle  the image's colour over its rect (the same as no sprite);
//       Rounded    a rectangle whose corners are rounded by `cornerRadius` sprite pixels (the
//                  radius scales with the image as the sprite's size does: a 120-pixel sprite
//                  with radius 60 drawn 240 pixels wide has corners of 120);
//       Circle     the largest circle (an ellipse in a non-square rect) inside the rect;
//       Icon       one of the SpriteIcon pictograms below, filling the rect.
// Shapes are tinted by the image's colour and cut by its fill amount like any sprite.
//
//   Sprites::RegisterRounded("panel", {72, 72}, 36);
//   Sprites::RegisterIcon("coin", SpriteIcon::Coin, {64, 64});
//
// RegisterProcedural(name, size) is for sprites named by content: it picks the shape from the
// name (an icon's name such as "coin" or "sound_off" gives that icon, "circle" a circle, a name
// starting with "rounded" a Rounded shape with corners of half the smaller side, anything else
// a rectangle).
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SpriteShape { Rectangle, Rounded, Circle, Icon };

// The pictograms of the interface. Names (SpriteIconName) as content spells them: "coin",
// "video", "gear", "sound_on", "sound_off", "vibration_on", "vibration_off", "hand", "lock",
// "arrow_left", "arrow_right", "arrow_up", "arrow_down".
enum class SpriteIcon {
    Coin,
    Video,
    Gear,
    SoundOn,
    SoundOff,
    VibrationOn,
    VibrationOff,
    Hand,
    Lock,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Count
};

struct Sprite {
    enum class Kind { File, Procedural };
    std::string name;
    Kind kind = Kind::Procedural;
    std::string path; // the picture file, for Kind::File
    Vector2 size{0, 0};
    // For Kind::Procedural.
    SpriteShape shape = SpriteShape::Rectangle;
    float cornerRadius = 0; // Rounded: in sprite pixels
    SpriteIcon icon = SpriteIcon::Coin;
};

class Sprites {
public:
    // Reads the picture's size from its header (PNG, JPEG, BMP, TGA). nullptr with a warning
    // naming the file when it cannot be read; an earlier registration of the name is kept then.
    static const Sprite* RegisterFile(std::string_view name, const std::string& path);
    // Registering a name again replaces what it draws; pointers handed out stay valid.
    static const Sprite* RegisterShape(std::string_view name, SpriteShape shape, Vector2 size,
                                       float cornerRadius = 0);
    static const Sprite* RegisterRounded(std::string_view name, Vector2 size, float cornerRadius) {
        return RegisterShape(name, SpriteShape::Rounded, size, cornerRadius);
    }
    static const Sprite* RegisterCircle(std::string_view name, Vector2 size) {
        return RegisterShape(name, SpriteShape::Circle, size);
    }
    static const Sprite* RegisterIcon(std::string_view name, SpriteIcon icon, Vector2 size);
    // The shape from the name (see the top of this file).
    static const Sprite* RegisterProcedural(std::string_view name, Vector2 size);
    static const Sprite* Find(std::string_view name);
};

// Case and separator insensitive: "SoundOff", "sound-off" and "sound_off" are one icon.
std::optional<SpriteIcon> SpriteIconFromName(std::string_view name);
std::string_view SpriteIconName(SpriteIcon icon);

// Reads a picture (PNG, JPEG, BMP, TGA) into RGBA pixels, top row first: picture sprites for
// the interface, screenshots for tests. False with the reason on `error`.
bool ReadImage(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba,
               std::string& error);
// Writes RGBA pixels (top row first) as an opaque PNG, atomically: a failed write leaves an
// older file of that name as it was. False with the reason on `error`.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error);

} // namespace engine
