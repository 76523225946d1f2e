#pragma once
// Level templates, registered by content path "Levels/Level_{0}": a Level root with its
// sculpture, base templates by income tier, parts pool and background canvas.
namespace content::levels {

void Register();

} // namespace content::levels
