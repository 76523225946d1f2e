#pragma once
// The solids pedestals are made of, beyond the engine's primitives: surfaces of revolution
// ("lathes") from a profile, which give drums with rounded edges, mouldings (tori), domes and
// finials; and one mesh of several placed copies, so that a crown of twelve studs is one draw.
#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace engine {
class Mesh;
}

namespace content::sculptures {

// The surface swept by `profile` (points (radius, height), listed from the bottom up along the
// outside) turning about the vertical axis in `segments` steps. Where the profile turns by
// more than `creaseDegrees` the edge stays sharp; elsewhere the normals are smooth. A profile
// that starts and ends on the axis is a closed solid.
std::shared_ptr<engine::Mesh> Lathe(const std::vector<engine::Vector2>& profile, int segments,
                                    float creaseDegrees = 40.0f);

// The profile of a drum of `radius` and `height`, centred on its middle, whose top and bottom
// edges are rounded by `bevel` (0 for sharp edges).
std::vector<engine::Vector2> DrumProfile(float radius, float height, float bevel);
// The profile of a ring of tube radius `tube` at `radius` from the axis.
std::vector<engine::Vector2> TorusProfile(float radius, float tube, int steps = 16);

// One mesh holding `mesh` once per transform, each copy moved, turned and scaled by it.
std::shared_ptr<engine::Mesh> Placed(const engine::Mesh& mesh,
                                     const std::vector<engine::Matrix4x4>& transforms);

} // namespace content::sculptures
