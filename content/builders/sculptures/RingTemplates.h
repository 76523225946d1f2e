#pragma once
// The ring sculpture's templates and their content files:
//   "Sculptures/RingsPart"   the ring (content/Sculptures/RingsPart.json)
//   "Sculptures/RingsBroken" the ring broken into pieces, from the same file
//   "Effects/RingsMerge"     the merge burst (content/Effects/RingsMerge.json)
// A ring sculpture file ("type": "Rings") names the ring in _partTemplates and adds
// _ringSizes to the core's fields.
#include "content/builders/JsonFields.h"

#include <string_view>

namespace engine {
class GameObject;
class Template;
} // namespace engine
class SculptureRingWaves;

namespace content::sculptures {

inline constexpr std::string_view kRingPartPath = "Sculptures/RingsPart";
inline constexpr std::string_view kRingBrokenPath = "Sculptures/RingsBroken";
inline constexpr std::string_view kRingsMergePath = "Effects/RingsMerge";

// Reads a ring sculpture file's fields into `sculpture` (the core's, then the ring's, checked
// together) and gives it its parts pool. BuildRingSculpture does this on a new object.
void SetUpRingSculpture(SculptureRingWaves& sculpture, const JsonFields& fields);
// The ring's hierarchy and fields from the ring file's fields (RingsPart.json).
void BuildRingPart(engine::GameObject& root, const JsonFields& fields);
// Registers "Effects/RingsMerge".
void RegisterRingsMergeEffect();

// Builds the template once on an inactive object that is thrown away at once, so that bad
// content stops start-up instead of the first level that uses the template.
void CheckTemplateBuilds(const engine::Template& original);

} // namespace content::sculptures
