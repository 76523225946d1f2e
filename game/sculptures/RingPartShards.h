#pragma once
// RingPartShards: on the broken copy of a ring. Its pieces are authored on a circle of one
// radius; the ring that breaks fits them to its own radius before the burst pushes them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Transform;
}

class RingPartShards : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> pieces;
    // The radius the pieces were authored on.
    float authoredRadius = 1.0f;

    // Spreads the pieces over the circle of `radius`, each stretched along the band.
    void Fit(float radius);
};
