#pragma once
// Level templates, registered by content path "Levels/Level_{0}": a Level root with its
// background and the sculpture of the level's file.
//
// Levels are the files content/Levels/Level_0.json, Level_1.json, … in index order, as many as
// exist without a gap. Each names the sculpture file it stands on and its background colour:
//   { "sculpture": "Sculptures/Rings_0", "background": "#27406b" }
// Every level is built once while it registers, so that bad content stops start-up.
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
} // namespace engine

namespace content::levels {

void Register();
// The level templates in index order.
const std::vector<const engine::Template*>& LevelTemplates();
// The content path of level `index`'s template.
std::string LevelPath(int index);

} // namespace content::levels
