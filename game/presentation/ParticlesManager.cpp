#include "game/presentation/ParticlesManager.h"

#include "engine/render/ParticleSystem.h"
#include "game/presentation/ParticlesDataSO.h"

const ParticleData* ParticlesManager::GetParticleData(Particles name) const {
    return particlesData ? (*particlesData)[name] : nullptr;
}
engine::ParticleSystem* ParticlesManager::PlayParticleOnce(Particles, const engine::Vector3&) {
    return nullptr;
}
engine::ParticleSystem* ParticlesManager::PlayParticleOnce(Particles, const engine::Vector3&,
                                                           const engine::Quaternion&) {
    return nullptr;
}
engine::ParticleSystem* ParticlesManager::PlayParticleOnce(Particles, const engine::Vector3&,
                                                           const engine::Quaternion&, const engine::Color&) {
    return nullptr;
}
engine::ParticleSystem* ParticlesManager::PlayParticle(Particles, const engine::Vector3&,
                                                       const engine::Quaternion&) {
    return nullptr;
}
engine::Routine ParticlesManager::DespawnParticle(engine::Ref<engine::ParticleSystem>) {
    co_return;
}
engine::ParticleSystem* ParticlesManager::Spawn(const ParticleData&, const engine::Vector3&,
                                                const engine::Quaternion*) {
    return nullptr;
}
