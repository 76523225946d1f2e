#include "content/builders/sculptures/Sculptures.h"

namespace content::sculptures {

void RegisterRings() {}

void BuildRingSculpture(engine::GameObject&, const JsonFields&) {}

} // namespace content::sculptures
