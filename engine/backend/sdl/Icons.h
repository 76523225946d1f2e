#pragma once
// The interface's pictograms, drawn from shapes rather than image files so that they stay
// sharp at any size: each is a signed distance function, rasterised once into the UI atlas.
#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace engine::sdl {

enum class Icon {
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

// Distance from `p` to the icon's outline in icon units: the icon fills the square -1..1 on
// both axes, y pointing down as on screen. Negative inside.
float IconDistance(Icon icon, Vector2 p);

// Sprite names as the content spells them ("coin", "sound_off", "arrow_left", ...), case and
// separator insensitive ("SoundOff", "sound-off").
std::optional<Icon> IconFromName(std::string_view name);
std::string_view IconName(Icon icon);

} // namespace engine::sdl
