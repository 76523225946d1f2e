#include "content/builders/effects/Effects.h"

namespace content::effects {

void Register() {}

} // namespace content::effects
