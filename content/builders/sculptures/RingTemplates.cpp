#include "content/builders/sculptures/Sculptures.h"

namespace content::sculptures {

void RegisterRings() {}

} // namespace content::sculptures
