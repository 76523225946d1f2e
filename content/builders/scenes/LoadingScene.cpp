#include "content/builders/scenes/Scenes.h"

namespace content::scenes {

void BuildLoadingScene() {}

} // namespace content::scenes
