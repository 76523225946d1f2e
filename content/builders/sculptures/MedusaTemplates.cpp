#include "content/builders/sculptures/Sculptures.h"

namespace content::sculptures {

void RegisterMedusa() {}

} // namespace content::sculptures
