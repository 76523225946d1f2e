#include "content/builders/levels/Levels.h"

namespace content::levels {

void Register() {}

} // namespace content::levels
