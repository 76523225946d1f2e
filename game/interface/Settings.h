#pragma once
// The settings panel: sound and vibration switches with their icons and the words of their
// state ("On", "Off" as the content has them), and the privacy policy.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
} // namespace engine

class Settings : public engine::Component {
public:
    engine::Ref<engine::Image> _vibroButton;
    engine::Ref<engine::Image> _soundsButton;
    // Element 0 shows the switch off, element 1 on.
    std::array<const engine::Sprite*, 2> _vibroIcons{};
    std::array<const engine::Sprite*, 2> _soundIcons{};
    // Each switch's state in words: element 0 off, element 1 on (optional).
    engine::Ref<engine::Text> _vibroState;
    engine::Ref<engine::Text> _soundState;
    std::array<std::string, 2> _stateTexts;
    // The panel body that opens and closes.
    engine::Ref<engine::GameObject> _content;
    // The privacy-policy page.
    std::string _privacyUrl;

    void Start() override;

    void Switch();
    void SwitchSound();
    void SwitchVibro();
    // Opens the privacy-policy page in the system browser; only http and https addresses
    // are opened, anything else is refused with a warning.
    void OpenPrivacy();

private:
    void ApplySound();
    void ApplyVibro();
};
