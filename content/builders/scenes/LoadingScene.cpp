#include "content/builders/scenes/Scenes.h"

namespace content::scenes {

void BuildLoadingScene() {}

void BuildGameSceneServices() {}

} // namespace content::scenes
