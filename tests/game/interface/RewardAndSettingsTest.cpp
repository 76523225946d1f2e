// The reward button's pop-in, wobble and pop-out, and the settings panel.
#include "tests/support/EngineTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/foundation/Saves.h"
#include "game/interface/RwButton.h"
#include "game/interface/Settings.h"

#include <gmock/gmock.h>

using namespace engine;
using Tovalin::Saves::Saves;

namespace {

class Reward : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* o = GameObject::CreateWith<RectTransform>("RewardParts");
        o->AddComponent<Image>();
        button = o->AddComponent<Button>();
        reward = o->AddComponent<RwButton>();
        // Set before the first frame, so that the component's start-up already has its button to
        // disable.
        reward->_button = button;
        reward->OnButtonClick.Add([this] { ++clicks; });
        Frames(1); // Start: hidden at scale zero
    }
    float Scale() const { return reward->transform()->localScale().x; }
    // Turns seconds into frames at 60 per second, so 0.45 s is 27 frames. Rounding keeps a product
    // that falls just under a whole number from losing a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

    Button* button = nullptr;
    RwButton* reward = nullptr;
    int clicks = 0;
};

TEST_F(Reward, PopsInAfterItsDelayAndIsClickableOnlyOnceIn) {
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(button->interactable);
    reward->Show();
    EXPECT_TRUE(reward->IsShown());
    // The three waits add up to 0.45, 0.85 and 1.05 s after Show: still in the delay, in the
    // middle of the pop-in, and finished. A change to the button's timing has to keep these points
    // inside their phases.
    Seconds(0.45f);
    EXPECT_EQ(Scale(), 0.0f) << "still waiting for its show delay";
    Seconds(0.4f);
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_FALSE(button->interactable) << "not clickable while popping in";
    Seconds(0.2f);
    EXPECT_TRUE(button->interactable);
    // Offered: it wobbles around its full size.
    Seconds(0.3f);
    // The two checks work together: the scale must differ from 1, which proves it moves, yet stay
    // within 0.11 of it, which bounds the wobble.
    EXPECT_NE(Scale(), 1.0f);
    EXPECT_NEAR(Scale(), 1.0f, 0.11f);
}

TEST_F(Reward, ShowThenHideWithinTheDelayNeverPopsIn) {
    reward->Show();
    // 12 frames, well inside the delay, which the first test shows to last at least 0.45 s.
    Seconds(0.2f);
    reward->Hide();
    EXPECT_FALSE(reward->IsShown());
    // Watches 120 frames, or 2 s, which is longer than a whole pop-in takes. Checking each frame
    // also catches a button that appears briefly and vanishes again.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        ASSERT_EQ(Scale(), 0.0f);
        ASSERT_FALSE(button->interactable);
    }
}

TEST_F(Reward, RepeatedShowChangesNothingAndHideShrinksFromTheWobble) {
    reward->Show();
    // By 1.3 s the pop-in is over and the wobble is running, so the scale read next is one from
    // the wobble.
    Seconds(1.3f);
    const float before = Scale();
    reward->Show(); // no restart of the wobble
    Frames(1);
    EXPECT_NE(Scale(), 0.0f);
    // One frame of wobble moves the scale only a little, while a restarted pop-in would jump to a
    // value far from the one before.
    EXPECT_NEAR(Scale(), before, 0.05f);
    reward->Hide();
    EXPECT_FALSE(button->interactable) << "unclickable the moment it is hidden";
    // Read after Hide, with no frame between, so it is the scale at which the wobble was stopped.
    const float held = Scale();
    Seconds(0.4f);
    EXPECT_EQ(Scale(), held) << "the wobble stopped where it was, waiting for the hide delay";
    // Brings the time since Hide to 1.1 s, enough for both the delay and the shrinking to end at
    // exactly zero.
    Seconds(0.7f);
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(Reward, EachClickWhileOfferedIsReportedOnce) {
    reward->Show();
    Seconds(1.2f);
    // Both clicks fall in the same frame, so the count of 2 shows that neither is merged with the
    // other or dropped.
    button->onClick.Invoke();
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 2);
}

class SettingsPanel : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::persistentDataPath = TempDir();
        GameObject* o = GameObject::CreateWith<RectTransform>("Settings");
        settings = o->AddComponent<Settings>();
        sound = GameObject::CreateWith<RectTransform>("SoundIcon", o->transform())->AddComponent<Image>();
        vibro = GameObject::CreateWith<RectTransform>("VibroIcon", o->transform())->AddComponent<Image>();
        panel = GameObject::CreateWith<RectTransform>("SettingsPanel", o->transform());
        panel->SetActive(false);
        settings->_soundsButton = sound;
        settings->_vibroButton = vibro;
        settings->_content = panel;
        settings->_soundIcons = {Sprites::RegisterProcedural("sound_off", {64, 64}),
                                 Sprites::RegisterProcedural("sound_on", {64, 64})};
        settings->_vibroIcons = {Sprites::RegisterProcedural("vibration_off", {64, 64}),
                                 Sprites::RegisterProcedural("vibration_on", {64, 64})};
        settings->_soundState =
            GameObject::CreateWith<RectTransform>("SoundState", o->transform())->AddComponent<Text>();
        settings->_vibroState =
            GameObject::CreateWith<RectTransform>("VibroState", o->transform())->AddComponent<Text>();
        settings->_stateTexts = {"Off", "On"};
    }

    Settings* settings = nullptr;
    Image* sound = nullptr;
    Image* vibro = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(SettingsPanel, SoundOffAtStartMutesEverySourceActiveOrNot) {
    Saves::SoundEnabled() = false;
    auto* active = GameObject::Create("Music")->AddComponent<AudioSource>();
    GameObject* sleeping = GameObject::Create("Later");
    sleeping->SetActive(false);
    auto* inactive = sleeping->AddComponent<AudioSource>();
    Frames(1);
    EXPECT_TRUE(active->mute);
    EXPECT_TRUE(inactive->mute);
    EXPECT_EQ(sound->overrideSprite, Sprites::Find("sound_off"));
    EXPECT_EQ(settings->_soundState->text, "Off");

    settings->SwitchSound();
    EXPECT_TRUE(Saves::SoundEnabled());
    EXPECT_FALSE(active->mute);
    EXPECT_FALSE(inactive->mute);
    EXPECT_EQ(sound->overrideSprite, Sprites::Find("sound_on"));
    EXPECT_EQ(settings->_soundState->text, "On");
}

TEST_F(SettingsPanel, VibrationSwitchesHaptics) {
    Frames(1);
    EXPECT_TRUE(Haptics::IsHapticsActive());
    EXPECT_EQ(vibro->overrideSprite, Sprites::Find("vibration_on"));
    EXPECT_EQ(settings->_vibroState->text, "On");
    settings->SwitchVibro();
    EXPECT_FALSE(Saves::VibroEnabled());
    EXPECT_FALSE(Haptics::IsHapticsActive());
    EXPECT_EQ(vibro->overrideSprite, Sprites::Find("vibration_off"));
    EXPECT_EQ(settings->_vibroState->text, "Off");
    Haptics::LightImpact();
    Haptics::MediumImpact();
    EXPECT_EQ(Haptics::LightImpactCount(), 0);
    EXPECT_EQ(Haptics::MediumImpactCount(), 0);
}

TEST_F(SettingsPanel, SwitchOpensAndClosesThePanel) {
    Frames(1);
    settings->Switch();
    EXPECT_TRUE(panel->activeSelf());
    settings->Switch();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SettingsPanel, PrivacyOpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opened;
    };
    // Only http and https addresses open. Another scheme, an empty address or one with a space in
    // it is refused with exactly one warning.
    for (const Case& c : {Case{"https://example.org/privacy", true}, Case{"http://example.org/p", true},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"", false}, Case{"https://example.org/a b", false}}) {
        // Both records are emptied for each case, so that the counts below belong to this address
        // alone.
        Application::ClearOpenedUrls();
        log.clear();
        settings->_privacyUrl = c.url;
        settings->OpenPrivacy();
        EXPECT_EQ(Application::openedUrls().size(), c.opened ? 1u : 0u) << c.url;
        EXPECT_EQ(WarningCount(), c.opened ? 0 : 1) << c.url;
    }
}

} // namespace
