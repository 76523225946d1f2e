#pragma once
// The scenes of the build, by build index: the loading scene opens the app (0) and hands over
// to the game scene (1).
namespace content::scenes {

void Register();

// The loading scene: loader, consent prompt and the object that carries the ad layer and the
// session tracker into the game scene.
void BuildLoadingScene();
// The game scene: camera rig, scene services, the level container, then the interface
// (content::ui::BuildGameInterface) and the game scene's part of the services
// (BuildGameSceneServices: ads controller, analytics sender).
void BuildGameScene();
void BuildGameSceneServices();

} // namespace content::scenes
