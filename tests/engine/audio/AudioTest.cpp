/*
 * Tests audio clips and the source that plays them, without listening to any sound. A source holds
 * a list of voices, one for its main clip and one for each one-shot, and frames move them forward
 * until they end. The tests read the voices, the play time and the list of active sources.
 */
#include "tests/support/EngineTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace testing_support;

namespace {

class Audio : public EngineTest {
protected:
    // One second and a quarter second, so 60 and 15 frames of playing.
    std::shared_ptr<AudioClip> second = AudioClip::Tone("second", 440, 1.0f);
    std::shared_ptr<AudioClip> blip = AudioClip::Tone("blip", 880, 0.25f);
    AudioSource* NewSource() {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->clip = second;
        return s;
    }
};

TEST(AudioClips, NonsenseDataIsRefusedWithAReason) {
    // Three samples cannot be divided between two channels. Zero channels and a zero rate are
    // refused as well, since a length could not be worked out from them.
    EXPECT_EQ(AudioClip::Create("odd", std::vector<std::int16_t>(3), 2, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("none", {}, 0, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("rate", std::vector<std::int16_t>(4), 1, 0), nullptr);
    auto stereo = AudioClip::Create("ok", std::vector<std::int16_t>(44100 * 2), 2, 44100);
    ASSERT_NE(stereo, nullptr);
    EXPECT_FLOAT_EQ(stereo->length(), 1.0f);
    EXPECT_EQ(AudioClip::Tone("t", 440, 0.5f, 1.0f, 8000)->frameCount(), 4000);
}

TEST_F(Audio, ClipPlaysForItsLengthOnUnscaledTimeAndLoopsWhenAsked) {
    AudioSource* s = NewSource();
    // If playing followed the scaled time, 30 frames would give 0.125 s instead of 0.5.
    Time::timeScale = 0.25f;
    s->Play();
    Frames(30);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    Frames(31);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->Play();
    // 1.5 s of a one-second clip: once round, then half way.
    Frames(90);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
}

TEST_F(Audio, OneShotsOverlapEndOnTheirOwnAndNeverReuseAnId) {
    AudioSource* s = NewSource();
    s->Play();
    // The main voice comes first in the list, ahead of the one-shots added after it.
    const std::uint64_t mainId = s->voices()[0].id;
    s->PlayOneShot(blip, 0.5f);
    s->PlayOneShot(blip);
    ASSERT_EQ(s->voices().size(), 3u);
    EXPECT_EQ(s->voices()[1].volumeScale, 0.5f);
    Frames(16); // past the blips' quarter second
    ASSERT_EQ(s->voices().size(), 1u);
    EXPECT_EQ(s->voices()[0].id, mainId);
    s->Play(); // a restart is a new voice
    EXPECT_NE(s->voices()[0].id, mainId);
    // A null clip is reported in the log and plays nothing.
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(LogContains("no clip to play once"));
}

TEST_F(Audio, MutedSourcesKeepTimePausedOnesHoldAndInactiveOnesStop) {
    AudioSource* s = NewSource();
    s->Play();
    s->mute = true;
    Frames(6);
    // Muting changes the volume that is heard, not the progress: the time still advances by 6
    // frames, or 0.1 s.
    EXPECT_EQ(s->effectiveVolume(), 0.0f);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    s->Pause();
    Frames(6);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());

    EXPECT_THAT(AudioSource::ActiveSources(), ::testing::Contains(s));
    // Switching the object off drops its voices, unlike a pause, and takes the source out of the
    // active list.
    s->gameObject()->SetActive(false);
    EXPECT_TRUE(s->voices().empty());
    EXPECT_THAT(AudioSource::ActiveSources(), ::testing::Not(::testing::Contains(s)));
}

} // namespace
