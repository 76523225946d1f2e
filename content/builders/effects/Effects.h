#pragma once
// Particle-effect templates played by name through the particles manager, and the effect list
// that names them.
//
// An effect is a file content/Effects/Name.json, registered at content path "Effects/Name":
//   { "systems": [ { "main": { "duration": 1.2, "loop": false, "startLifetime": {"min": 0.6, "max": 1.1},
//                              "startSpeed": 4, "startSize": 0.2, "startColor": "#ffd75e",
//                              "gravityModifier": 0.5 },
//                    "emission": { "rateOverTime": 0, "bursts": [ { "time": 0, "count": 40 } ] },
//                    "shape": { "shapeType": "Circle", "radius": 1.5 },
//                    "colorOverLifetime": { "end": [1, 1, 1, 0] }, "sizeOverLifetime": { "end": 0.2 },
//                    "renderer": { "blend": "Additive" } } ] }
// The first system sits on the effect's root (the one the manager places, scales and plays with
// its children); further systems are children of the root, at their "position". Every module and
// field is optional and keeps the engine's default; effects never play on their own.
//
// The effect list, content/Configs/Particles.json, pairs each effect name with a template path:
//   { "particlesData": [ { "particleName": "RingsBaseUpgrade", "particleObj": "Effects/RingsBaseUpgrade",
//                          "scale": 1.0, "offset": [0, 0, 0] } ] }
#include "content/builders/JsonFields.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class ParticleSystem;
class Template;
} // namespace engine
class ParticlesDataSO;

namespace content::effects {

inline constexpr std::string_view kParticlesListPath = "Configs/Particles";

// Registers the effects of this module and reads the effect list (after the sculptures have
// registered theirs, so that every name resolves).
void Register();
// The effect list, read by Register.
const ParticlesDataSO& ParticlesList();

// Adds components of a variant's own to an effect's root once its systems are built.
using EffectExtra = std::function<void(engine::GameObject& root)>;
// Registers the effect file at content path `path`. Throws ContentError naming the file and field.
const engine::Template* RegisterEffect(const std::string& path, EffectExtra extra = {});

} // namespace content::effects
