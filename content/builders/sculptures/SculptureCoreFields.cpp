#include "content/builders/sculptures/Sculptures.h"

namespace content::sculptures {

void ReadSculptureCoreFields(SculptureCore&, const JsonFields&) {}

} // namespace content::sculptures
