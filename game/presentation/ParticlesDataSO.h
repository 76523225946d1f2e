#pragma once
// The effect list, authored in content.
#include "game/presentation/ParticleData.h"

#include <vector>

class ParticlesDataSO {
public:
    std::vector<ParticleData> particlesData;

    // The first entry with this name, or nullptr.
    const ParticleData* operator[](Particles name) const;
};
