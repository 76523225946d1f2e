#include "content/builders/effects/Effects.h"
#include "content/builders/sculptures/RingTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/sculptures/MergeRingsEffect.h"

#include <string>

namespace content::sculptures {

void RegisterRingsMergeEffect() {
    // The burst is authored for a ring of radius 1; MergeRingsEffect widens every emitter of it
    // to the ring that merged.
    const engine::Template* effect =
        effects::RegisterEffect(std::string(kRingsMergePath), [](engine::GameObject& root) {
            auto* scaler = root.AddComponent<MergeRingsEffect>();
            for (engine::ParticleSystem* system : root.GetComponentsInChildren<engine::ParticleSystem>(true))
                scaler->_particles.emplace_back(system);
        });
    CheckTemplateBuilds(*effect);
}

} // namespace content::sculptures
