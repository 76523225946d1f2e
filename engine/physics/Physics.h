#pragma once
// World-wide physics settings. The simulation itself runs in the engine's fixed step.
#include "engine/core/Math.h"

#include <cstddef>

namespace engine {

class Physics {
public:
    static Vector3 gravity();
    static void SetGravity(const Vector3& value);

    // Whether colliders on these two layers (0..31) touch at all; every pair does by default.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Bodies in the simulation, for tests and diagnostics.
    static std::size_t bodyCount();
};

} // namespace engine
