#pragma once
// The interface's pictograms, drawn from shapes rather than image files so that they stay
// sharp at any size: each is a signed distance function, rasterised once into the UI atlas.
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine::gles3 {

// The icon set is declared with the sprites (engine/ui/Sprite.h); this file draws it.
using Icon = SpriteIcon;

// Distance from `p` to the icon's outline in icon units: the icon fills the square -1..1 on
// both axes, y pointing down as on screen. Negative inside.
float IconDistance(Icon icon, Vector2 p);

} // namespace engine::gles3
