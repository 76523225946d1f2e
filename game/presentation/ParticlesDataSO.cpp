/*
 * Scans the list in authored order; the returned pointer goes stale if the vector reallocates.
 */
#include "game/presentation/ParticlesDataSO.h"

const ParticleData* ParticlesDataSO::operator[](Particles name) const {
    for (const auto& data : particlesData)
        if (data.particleName == name)
            return &data;
    return nullptr;
}
