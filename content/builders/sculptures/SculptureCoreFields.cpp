#include "content/builders/sculptures/Sculptures.h"

#include "game/sculptures/SculptureCore.h"
#include "game/sculptures/SculpturePart.h"

namespace content::sculptures {

void ReadSculptureCoreFields(SculptureCore&, const JsonFields&) {}

void ReadSculpturePartFields(SculpturePart&, const JsonFields&) {}

} // namespace content::sculptures
