#pragma once
// Particle-effect templates played by name through the particles manager.
namespace content::effects {

void Register();

} // namespace content::effects
