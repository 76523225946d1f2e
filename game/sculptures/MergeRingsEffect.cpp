/*
 * Awake records each emitter's radius, Scale multiplies the current ones, and OnDisable puts the
 * recorded ones back.
 */
#include "game/sculptures/MergeRingsEffect.h"

#include "engine/render/ParticleSystem.h"

#include <cstddef>

void MergeRingsEffect::Awake() {
    // A missing emitter still adds a 0, which keeps both lists matched by index for OnDisable.
    for (const auto& particle : _particles)
        _originRadiuses.push_back(particle ? particle->shape.radius : 0.0f);
}

void MergeRingsEffect::Scale(float s) {
    for (const auto& particle : _particles)
        if (particle)
            particle->shape.radius *= s;
}

void MergeRingsEffect::OnDisable() {
    for (std::size_t i = 0; i < _particles.size() && i < _originRadiuses.size(); ++i)
        if (_particles[i])
            _particles[i]->shape.radius = _originRadiuses[i];
}
