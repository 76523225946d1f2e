#pragma once
// The sculptures of the levels: the sculpture object with its variant component, its parts
// pool and part template, its base templates by income tier and its broken-part templates.
//
// A level's JSON file (content/Levels/Level_N.json, read by the level builder) names the
// sculpture file it stands on ("sculpture": "Sculptures/Rings_0"); that file holds every
// authored field of the sculpture, the core's (SculptureCore) and the variant's, by their
// field names, and "type": "Rings" or "Medusa". The level builder dispatches on "type".
#include "content/builders/JsonFields.h"
#include "game/sculptures/PartLevelLook.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ObjectPool;
class Template;
} // namespace engine
class SculptureCore;
class SculpturePart;

namespace content::sculptures {

// Part, effect and broken-part templates of each variant, registered by content path.
void RegisterRings();
void RegisterMedusa();

// Adds the sculpture described by `sculpture` (the sculpture file's fields) under the level's
// root object. Throws ContentError naming the file and field for bad or missing values.
void BuildRingSculpture(engine::GameObject& levelRoot, const JsonFields& sculpture);
void BuildMedusaSculpture(engine::GameObject& levelRoot, const JsonFields& sculpture);

// The fields every sculpture has (those of SculptureCore), read into `core`; both variant
// builders call it, then read their own fields.
void ReadSculptureCoreFields(SculptureCore& core, const JsonFields& sculpture);
// The parts pool: a child "Parts" of the sculpture (the part holder, at the sculpture's origin)
// with an ObjectPool of `part`, `preload` copies made when it wakes.
engine::ObjectPool* BuildPartsPool(engine::GameObject& sculpture, const engine::Template& part, int preload);

// A part template's "levels": the look of each level, level 1 first, at least one. Each entry
// may leave out what it keeps at its default (girth and width 1, no finish, glow, bands).
std::vector<PartLevelLook> ReadPartLevelLooks(const JsonFields& part);
// The part templates' look tables, by content path, as their registration read them; a
// sculpture's content check holds them against the highest level its parts can reach.
void RememberLevelLooks(const std::string& partPath, std::size_t levels);
std::optional<std::size_t> LevelLooksOf(const std::string& partPath);
void ForgetLevelLooks();

// The content path of a content file ("<folder>/Sculptures/Rings_0.json" is "Sculptures/Rings_0").
std::string ContentPathOf(const std::string& file);

// The fields every part template has (those of SculpturePart): the points name children of
// the part's root by path ("Model/IncomePoint"), so the variant builder builds the part's
// hierarchy first and then calls this.
void ReadSculpturePartFields(SculpturePart& part, const JsonFields& fields);

} // namespace content::sculptures
