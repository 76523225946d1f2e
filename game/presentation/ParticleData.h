#pragma once
// One entry of the effect list: which template an effect name plays, at what scale and offset.
#include "engine/core/Math.h"
#include "game/presentation/Particles.h"

namespace engine {
class Template;
}

struct ParticleData {
    Particles particleName = Particles::RingsBaseUpgrade;
    // The particle system is found on the template's root or its children.
    const engine::Template* particleObj = nullptr;
    float scale = 1.0f;
    engine::Vector3 offset{0.0f, 0.0f, 0.0f};

    engine::Vector3 Scale() const { return {scale, scale, scale}; }
    const engine::Vector3& Offset() const { return offset; }
};
