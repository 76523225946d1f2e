#include "game/interface/Settings.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/Saves.h"

using Tovalin::Saves::Saves;

namespace {
void ShowState(const engine::Ref<engine::Text>& label, const std::array<std::string, 2>& texts, bool on) {
    if (engine::Text* text = label.Get())
        text->text = texts[on ? 1 : 0];
}
} // namespace

void Settings::Start() {
    ApplySound();
    ApplyVibro();
}

void Settings::ApplySound() {
    const bool on = Saves::SoundEnabled();
    if (engine::Image* image = _soundsButton.Get())
        image->overrideSprite = _soundIcons[on ? 1 : 0];
    ShowState(_soundState, _stateTexts, on);
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>(true))
        source->mute = !on;
}

void Settings::ApplyVibro() {
    const bool on = Saves::VibroEnabled();
    if (engine::Image* image = _vibroButton.Get())
        image->overrideSprite = _vibroIcons[on ? 1 : 0];
    ShowState(_vibroState, _stateTexts, on);
    engine::Haptics::SetHapticsActive(on);
}

void Settings::Switch() {
    if (engine::GameObject* content = _content.Get())
        content->SetActive(!content->activeSelf());
}

void Settings::SwitchSound() {
    // Saved first, because ApplySound takes the state from Saves and would otherwise show and
    // apply the old one.
    Saves::SoundEnabled() = !Saves::SoundEnabled();
    ApplySound();
}

void Settings::SwitchVibro() {
    Saves::VibroEnabled() = !Saves::VibroEnabled();
    ApplyVibro();
}

void Settings::OpenPrivacy() {
    // The address is a setting: open it only as a web page, through the platform's opener.
    if (!engine::Application::IsWebAddress(_privacyUrl)) {
        engine::Debug::LogWarning("The privacy policy address is not an http or https address; not opened");
        return;
    }
    engine::Application::OpenURL(_privacyUrl);
}
