#include "content/builders/scenes/Scenes.h"

namespace content::scenes {

void BuildGameScene() {}

} // namespace content::scenes
