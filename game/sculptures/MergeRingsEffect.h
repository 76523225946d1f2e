#pragma once
// MergeRingsEffect: on the ring-merge particle effect. The effect is authored for a ring of
// size 1; the ring sculpture widens its emitters to the size of the ring that merged. The
// effect is pooled, so the authored radii are recorded once and put back every time the pool
// takes it back.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

class MergeRingsEffect : public engine::Component {
public:
    // The emitters of the effect, in authored order.
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;

    // Multiplies every emitter's shape radius; each call multiplies again.
    void Scale(float s);

    void Awake() override;
    void OnDisable() override;

    const std::vector<float>& OriginRadiuses() const { return _originRadiuses; }

private:
    std::vector<float> _originRadiuses;
};
