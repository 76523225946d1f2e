#pragma once
// The welcome-back window of the game canvas.
namespace engine {
class Transform;
}
class WelcomeBack;

namespace content::ui {

struct InterfaceContent;

// A modal panel over everything under `parent`: the title, the time away, what the sculpture
// earned with the map's coin icon, "Collect" and the video button.
WelcomeBack* BuildWelcomeBack(engine::Transform* parent, const InterfaceContent& c);

} // namespace content::ui
