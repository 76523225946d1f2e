#pragma once
// Plays named particle effects: an instance of the effect's template comes from the global
// pool at the point plus the effect's offset, is scaled and played, and a one-shot effect goes
// back to the pool once its main module's duration has passed. The returned system lets the
// caller re-parent the effect or reach components on it.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/foundation/SingleReference.h"
#include "game/presentation/Particles.h"

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine
class ParticlesDataSO;
struct ParticleData;

class ParticlesManager : public ORVIK::Common::SingleReference<ParticlesManager> {
public:
    // Set by the scene.
    const ParticlesDataSO* particlesData = nullptr;

    // The first entry with this name, or nullptr.
    const ParticleData* GetParticleData(Particles name) const;

    // With the rotation of the template's root.
    engine::ParticleSystem* PlayParticleOnce(Particles particleName, const engine::Vector3& position);
    engine::ParticleSystem* PlayParticleOnce(Particles particleName, const engine::Vector3& position,
                                             const engine::Quaternion& rotation);
    // Also sets the constant start colour once it plays.
    engine::ParticleSystem* PlayParticleOnce(Particles particleName, const engine::Vector3& position,
                                             const engine::Quaternion& rotation, const engine::Color& color);
    // Plays without giving the effect back: the caller owns it. The scale goes to the parent of
    // the particle system's object.
    engine::ParticleSystem* PlayParticle(Particles particleName, const engine::Vector3& position,
                                         const engine::Quaternion& rotation);
    // Gives the effect back to the pool after its main module's duration, unless it is gone.
    engine::Routine DespawnParticle(engine::Ref<engine::ParticleSystem> particle);

    // The pooled object an effect's particle system belongs to (the template's root): what a
    // caller re-parents to attach the whole effect.
    static engine::GameObject* EffectObject(engine::ParticleSystem* particle);

private:
    // Without a rotation, the template's root keeps its own.
    engine::ParticleSystem* PlayOnce(Particles particleName, const engine::Vector3& position,
                                     const engine::Quaternion* rotation);
    engine::ParticleSystem* Spawn(const ParticleData& data, const engine::Vector3& position,
                                  const engine::Quaternion* rotation);
};
