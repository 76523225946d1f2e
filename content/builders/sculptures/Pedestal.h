#pragma once
// The bases of a sculpture, one per income tier, built from the sculpture file's
// "_baseTemplates": one description per tier, each turned into a template of its own:
//
//   { "pieces": [ { "shape": "cylinder", "radius": 1.9, "height": 0.3, "color": "#e9e4da" },
//                 { "shape": "cylinder", "radius": 2.2, "height": 0.2, "position": [0, -0.25, 0],
//                   "color": "#c9a227", "emission": "#201a08" } ],
//     "collider": { "layer": "SculptureBase", "shape": "cylinder", "trigger": false },
//     "upgradeBounce": 0.2 }
//
// The first piece sits on the base's root and carries the renderer the sculpture tints; the
// others are its children, so a grander tier simply lists more pieces. Shapes: "cylinder"
// (radius, height, and "bevel" to round its edges), "sphere" (radius), "cube" (size [x, y, z]),
// "torus" (radius, tube: a moulding or a halo), "lathe" ("profile": radius and height pairs from
// the bottom up, turned about the axis: domes, finials, vases). Each piece may also give
// "segments" (around the axis; few make facets, as of a gem), "rotation" (Euler degrees),
// "scale" ([x, y, z]) and "repeat" ({"count", "radius", "angle"}: copies spaced around the axis
// at that distance, each turned to face outwards, drawn as one mesh). The optional collider takes
// the first piece's shape (or its own "shape" and sizes) in a named physics layer: a sphere as a
// sphere, anything else as its box. Every base has an animator whose trigger "Upgrade" bounces
// it by "upgradeBounce" (0.15 unless given).
#include "content/builders/JsonFields.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
} // namespace engine

namespace content::sculptures {

// Registers the described bases at "<sculpturePath>/Base_<tier>" and returns every base
// template in tier order; a later call for the same sculpture returns the same templates.
// Throws ContentError naming the file and field.
std::vector<const engine::Template*> RegisterPedestals(const std::string& sculpturePath,
                                                       const JsonFields& sculpture);
// Forgets the registered bases, so that content registered again is read again.
void ForgetPedestals();

} // namespace content::sculptures
