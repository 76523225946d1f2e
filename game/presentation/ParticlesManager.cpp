/*
 * Looks up an effect's entry by name, spawns its template from the pool and plays the particle
 * system found on it. The PlayParticleOnce overloads meet in PlayOnce, which also starts the
 * routine that gives the effect back; PlayParticle shares the lookup and the spawn but starts no
 * such routine. Callers get nullptr when the entry, template or particle system is missing.
 */
#include "game/presentation/ParticlesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/pool/Pools.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/ParticlesDataSO.h"

const ParticleData* ParticlesManager::GetParticleData(Particles name) const {
    return particlesData ? (*particlesData)[name] : nullptr;
}

engine::ParticleSystem* ParticlesManager::Spawn(const ParticleData& data, const engine::Vector3& position,
                                                const engine::Quaternion* rotation) {
    // The offset is not turned by the rotation: position (1, 2, 0) with offset (0, 0.5, 0) gives
    // (1, 2.5, 0) whatever the rotation.
    const engine::Vector3 at = position + data.Offset();
    engine::GameObject* effect = rotation ? engine::Pools::Spawn(*data.particleObj, at, *rotation)
                                          : engine::Pools::Spawn(*data.particleObj, at);
    return effect ? effect->GetComponentInChildren<engine::ParticleSystem>() : nullptr;
}

engine::ParticleSystem* ParticlesManager::PlayOnce(Particles particleName, const engine::Vector3& position,
                                                   const engine::Quaternion* rotation) {
    const ParticleData* data = GetParticleData(particleName);
    if (!data || !data->particleObj)
        return nullptr;
    engine::ParticleSystem* particle = Spawn(*data, position, rotation);
    if (!particle)
        return nullptr;
    // Set on every play, as a reused instance need not still have this entry's scale.
    particle->transform()->SetLocalScale(data->Scale());
    particle->Play();
    StartRoutine(DespawnParticle(particle));
    return particle;
}

engine::ParticleSystem* ParticlesManager::PlayParticleOnce(Particles particleName,
                                                           const engine::Vector3& position) {
    return PlayOnce(particleName, position, nullptr);
}

engine::ParticleSystem* ParticlesManager::PlayParticleOnce(Particles particleName,
                                                           const engine::Vector3& position,
                                                           const engine::Quaternion& rotation) {
    return PlayOnce(particleName, position, &rotation);
}

engine::ParticleSystem* ParticlesManager::PlayParticleOnce(Particles particleName,
                                                           const engine::Vector3& position,
                                                           const engine::Quaternion& rotation,
                                                           const engine::Color& color) {
    engine::ParticleSystem* particle = PlayParticleOnce(particleName, position, rotation);
    if (particle)
        particle->main.startColor = engine::MinMaxColor(color);
    return particle;
}

engine::ParticleSystem* ParticlesManager::PlayParticle(Particles particleName,
                                                       const engine::Vector3& position,
                                                       const engine::Quaternion& rotation) {
    const ParticleData* data = GetParticleData(particleName);
    if (!data || !data->particleObj)
        return nullptr;
    engine::ParticleSystem* particle = Spawn(*data, position, &rotation);
    if (!particle)
        return nullptr;
    // A particle system without a parent gets no scale at all here, unlike in PlayOnce.
    if (engine::Transform* parent = particle->transform()->parent())
        parent->SetLocalScale(data->Scale());
    particle->Play();
    return particle;
}

// The parameter is a Ref taken by value, so it lives in the coroutine's frame across the wait, and
// resolving it again afterwards tells whether the effect was destroyed meanwhile.
engine::Routine ParticlesManager::DespawnParticle(engine::Ref<engine::ParticleSystem> particle) {
    if (!particle)
        co_return;
    co_await engine::WaitForSeconds(particle->main.duration);
    // The pool must get back the object it spawned, which may be an ancestor of the particle
    // system's own.
    if (engine::ParticleSystem* alive = particle.Get())
        engine::Pools::Despawn(EffectObject(alive));
}

engine::GameObject* ParticlesManager::EffectObject(engine::ParticleSystem* particle) {
    if (!particle)
        return nullptr;
    // Climbs from the particle system's object to the nearest one the pool reports as spawned: in
    // root > body > sparks with root pooled, sparks gives root. Stopping at the nearest also keeps
    // the answer right when the effect hangs under another pooled object.
    for (engine::Transform* t = particle->transform(); t; t = t->parent())
        if (engine::Pools::IsSpawned(t->gameObject()))
            return t->gameObject();
    // Nothing up the chain is pooled, so the particle system's own object stands for the effect.
    return particle->gameObject();
}
