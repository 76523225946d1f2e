#include "content/builders/sculptures/Sculptures.h"

namespace content::sculptures {

void RegisterMedusa() {}

void BuildMedusaSculpture(engine::GameObject&, const JsonFields&) {}

} // namespace content::sculptures
