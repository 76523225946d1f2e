#pragma once
// The scenes of the build, by build index: the loading scene opens the app (0) and hands over
// to the game scene (1).
#include <string_view>

namespace content::scenes {

// The camera rig's settings: field of view, clip planes and the orbit camera's input and limits.
inline constexpr std::string_view kCameraRigPath = "Configs/CameraRig";

// Registers the scenes; reads the camera rig's settings first, so that bad ones stop start-up.
void Register();
// Reads the camera rig's settings; throws ContentError naming the file and field.
void CheckCameraRig();

// The loading scene: loader, consent prompt and the object that carries the ad layer and the
// session tracker into the game scene.
void BuildLoadingScene();
// The game scene: camera rig, scene services, the level container, then the interface
// (content::ui::BuildGameInterface) and the game scene's part of the services
// (BuildGameSceneServices: ads controller, analytics sender).
void BuildGameScene();
void BuildGameSceneServices();

} // namespace content::scenes
