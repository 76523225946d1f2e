// Every voice of every active source on a mixer channel: volume, mute, pause, stop, one-shots;
// no device means silence. SDL's dummy driver stands in for a sound card.
#include "engine/backend/sdl/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

#include <SDL2/SDL_mixer.h>

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// Plays AudioSources through a real AudioMixer on SDL's dummy driver and checks what SDL_mixer
// reports for their channels. SetUp names the driver in the environment, so each test must open
// the mixer after it. A test changes a source, then calls Frame, which steps the game and then
// calls Sync, so the change has reached the channels. Voices are followed by id: ChannelOf turns
// an id into a channel, or -1 when the voice has none.
class Mixer : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        // Copied into a string because setenv below may overwrite the storage getenv points to.
        saved = previous ? previous : "";
        // Kept apart from the text, so that a variable set to nothing is restored as set and not
        // removed.
        hadDriver = previous != nullptr;
        setenv("SDL_AUDIODRIVER", Driver(), 1);
    }
    void TearDown() override {
        mixer.Close();
        if (hadDriver)
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        EngineTest::TearDown();
    }
    virtual const char* Driver() const { return "dummy"; }

    AudioSource* Source(bool loop = true) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->clip = AudioClip::Tone("hum", 220.0f, 2.0f);
        s->loop = loop;
        return s;
    }
    // One frame of the game, then the mixer follows it.
    void Frame() {
        Frames(1);
        mixer.Sync();
    }
    // Looks for the first voice that is not a one-shot. The result is -1 both when the source has
    // no such voice and when the mixer gives it no channel.
    int MainChannel(const AudioSource* s) const {
        for (const auto& v : s->voices())
            if (!v.oneShot)
                return mixer.ChannelOf(v.id);
        return -1;
    }

    sdl::AudioMixer mixer;
    std::string saved;
    bool hadDriver = false;
};

TEST_F(Mixer, APlayingSourceSoundsAtItsVolumeAndMuteSilencesIt) {
    ASSERT_TRUE(mixer.Open()) << SDL_GetError();
    AudioSource* s = Source();
    s->volume = 0.5f;
    s->Play();
    Frame();
    const int channel = MainChannel(s);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    // A volume of -1 only asks, without setting. MIX_MAX_VOLUME is 128, so a source at 0.5 gives
    // 64.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    s->mute = true;
    Frame();
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    EXPECT_TRUE(Mix_Playing(channel)) << "a muted source keeps its place in the sound";
}

TEST_F(Mixer, PauseStopAndSwitchingTheObjectOffFollowTheSource) {
    ASSERT_TRUE(mixer.Open());
    AudioSource* s = Source();
    s->Play();
    Frame();
    const int channel = MainChannel(s);
    ASSERT_GE(channel, 0);
    s->Pause();
    Frame();
    EXPECT_TRUE(Mix_Paused(channel));
    s->UnPause();
    Frame();
    EXPECT_FALSE(Mix_Paused(channel));
    s->Stop();
    Frame();
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_EQ(MainChannel(s), -1);

    s->Play();
    Frame();
    const int again = MainChannel(s);
    ASSERT_GE(again, 0);
    s->gameObject()->SetActive(false);
    Frame();
    EXPECT_FALSE(Mix_Playing(again));
}

TEST_F(Mixer, OneShotsPlayOverTheMainVoiceFromOneConversionOfTheirClip) {
    ASSERT_TRUE(mixer.Open());
    AudioSource* s = Source();
    s->Play();
    auto click = AudioClip::Tone("click", 880.0f, 1.5f);
    s->PlayOneShot(click, 0.5f);
    s->PlayOneShot(click, 0.5f);
    Frame();
    int sounding = 0;
    for (const auto& v : s->voices())
        if (mixer.ChannelOf(v.id) >= 0 && Mix_Playing(mixer.ChannelOf(v.id)))
            ++sounding;
    EXPECT_EQ(sounding, 3);
    // Three voices sound but only two clips exist: both one-shots share the click's conversion.
    EXPECT_EQ(mixer.clipsConverted(), 2u) << "the hum and the click, once each";
}

TEST_F(Mixer, RestartingTheClipGivesItAFreshChannel) {
    ASSERT_TRUE(mixer.Open());
    AudioSource* s = Source();
    s->Play();
    Frame();
    // The id is taken before the second Play, which replaces this voice with one of a new id.
    const std::uint64_t first = s->voices().front().id;
    s->Play();
    Frame();
    EXPECT_EQ(mixer.ChannelOf(first), -1) << "the old voice is gone";
    EXPECT_GE(MainChannel(s), 0);
}

class NoSoundDevice : public Mixer {
    const char* Driver() const override { return "no-such-sound-driver"; }
};

// SetUp calls the virtual Driver, so this fixture's name is already in the environment when Open
// runs.
TEST_F(NoSoundDevice, MeansSilenceAndNothingElse) {
    EXPECT_FALSE(mixer.Open());
    EXPECT_FALSE(mixer.isOpen());
    AudioSource* s = Source();
    s->Play();
    Frame();
    EXPECT_TRUE(s->isPlaying()) << "the game still keeps time with its sounds";
    EXPECT_EQ(MainChannel(s), -1);
}

} // namespace
