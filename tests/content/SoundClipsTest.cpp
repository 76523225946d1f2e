// The sounds the program makes from content/Audio/Sounds.json: what the shipped file gives, what
// a tone's fields do to the sound, and the fields it refuses.
#include "tests/content/ContentTest.h"
#include "tests/support/EngineTest.h"

#include "content/builders/Content.h"
#include "content/builders/audio/SoundClips.h"
#include "engine/audio/AudioClip.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

using ::testing::AllOf;
using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

namespace {

// The path comes from a compile-time macro, so the tests read the content file in the source tree,
// not a copy in a build folder.
const std::string kShipped = std::string(SCULPTURE_SOURCE_CONTENT_DIR) + "/Audio/Sounds.json";
// These follow the order of the clips and volumes that ReadSounds returns: index 0 is Coin, which
// the tests below use as clips[0]. A reordering there has to be repeated here.
constexpr const char* kNames[] = {"Coin", "Purchase", "Merge", "LevelUp", "MapPurchase"};

// The loudest sample as a distance from zero, or 0 for a clip without samples. Each sample is
// widened to int before abs, because -32768 has no positive counterpart in 16 bits.
int Peak(const engine::AudioClip& clip) {
    int peak = 0;
    for (std::int16_t s : clip.samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Sign changes in the samples [from, to): twice the pitch of a tone for each second.
int Crossings(const engine::AudioClip& clip, std::size_t from, std::size_t to) {
    // A sample of exactly 0 counts as positive, so a silent stretch has no crossings. The loop
    // also stops at the end of the clip, so a range that runs past it is cut short rather than
    // read out of bounds.
    int count = 0;
    for (std::size_t i = from + 1; i < to && i < clip.samples().size(); ++i)
        if ((clip.samples()[i - 1] < 0) != (clip.samples()[i] < 0))
            ++count;
    return count;
}

class SoundClips : public testing_support::EngineTest {
protected:
    // Parsed anew on every call, so a test can change its copy without affecting another's.
    Json Shipped() const {
        std::ifstream in(kShipped);
        return Json::parse(in);
    }
    // The stream is a temporary that is destroyed at the end of its statement, which flushes and
    // closes the file before the path is returned to a reader. The name is fixed: a second call in
    // the same test overwrites the first file, and BadSoundsAreNamed looks for that name in the
    // error.
    std::string Write(const Json& json) {
        const std::string file = TempDir() + "/Sounds.json";
        std::ofstream(file) << json.dump(2);
        return file;
    }
    // The shipped file with its Coin clip made of one tone.
    Json WithCoinTone(const Json& tone) const {
        // Peak, volume and the other clips stay as shipped, so the result is still a complete file
        // and only the tone under test differs.
        Json json = Shipped();
        json["clips"]["Coin"]["tones"] = Json::array({tone});
        return json;
    }
    std::string ErrorOf(const Json& json) {
        return testing_support::ContentErrorOf([&] { content::audio::ReadSounds(Write(json)); });
    }
};

TEST_F(SoundClips, TheShippedSoundsAreShortCleanAndTheSameEveryTime) {
    const Json json = Shipped();
    // Read through the real loader, while the plain JSON above supplies the expected values, so
    // retuning the file does not break the test as long as the general limits hold.
    const auto set = content::audio::ReadSounds(kShipped);
    ASSERT_EQ(set.clips.size(), 5u);
    ASSERT_EQ(set.volumes.size(), 5u);
    EXPECT_GT(set.coinInterval, 0.05f);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(kNames[i]);
        const auto& clip = *set.clips[i];
        const Json& authored = json["clips"][kNames[i]];
        EXPECT_EQ(clip.name(), kNames[i]);
        EXPECT_EQ(clip.channels(), 1);
        EXPECT_EQ(clip.frequency(), json["sampleRate"].get<int>());
        EXPECT_GT(clip.length(), 0.02f);
        EXPECT_LT(clip.length(), 1.5f) << "short sounds";
        // The authored peak is a fraction of full scale: 0.5 would mean 16383.5, and the tolerance
        // of one step allows for rounding to a whole sample.
        EXPECT_NEAR(Peak(clip), authored["peak"].get<float>() * 32767.0f, 1.0f);
        EXPECT_FLOAT_EQ(set.volumes[i], authored["volume"].get<float>());
        // Silent at both ends: no click when the sound starts or stops.
        EXPECT_LT(std::abs(clip.samples().front()), 400);
        // 400 is a little over one percent of the 16-bit full scale.
        EXPECT_LT(std::abs(clip.samples().back()), 400);
    }
    EXPECT_LT(set.volumes[0], set.volumes[1]) << "the coin tick is the softest";
    // A second read has to give identical samples, so nothing in the synthesis, noise included,
    // may depend on a seed that changes between reads.
    const auto again = content::audio::ReadSounds(kShipped);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(again.clips[i]->samples(), set.clips[i]->samples()) << kNames[i];
}

TEST_F(SoundClips, ATonePlaysItsPitchForItsLengthAndGlidesToItsEnd) {
    // The clip lasts until its tone ends: start 0.1 plus length 0.5 gives the 0.6 s expected
    // below, to within one sample.
    const Json steady = {
        {"wave", "sine"}, {"start", 0.1}, {"length", 0.5}, {"frequency", 1000}, {"decay", 0.5}};
    const auto clip = content::audio::ReadSounds(Write(WithCoinTone(steady))).clips[0];
    const int rate = clip->frequency();
    EXPECT_NEAR(clip->length(), 0.6f, 1.0f / static_cast<float>(rate));
    EXPECT_LE(Peak(*clip), 32767);
    int before = 0;
    // A tenth of a second is rate / 10 samples; one is left off so that rounding of the start
    // cannot bring the tone's first sample into the silent part.
    for (int i = 0; i < rate / 10 - 1; ++i)
        before = std::max(before, std::abs(static_cast<int>(clip->samples()[static_cast<std::size_t>(i)])));
    EXPECT_EQ(before, 0) << "silent until the tone starts";
    // 0.2 s in the middle of the tone: 1000 Hz crosses zero 400 times.
    EXPECT_NEAR(Crossings(*clip, static_cast<std::size_t>(rate * 0.2), static_cast<std::size_t>(rate * 0.4)),
                400, 4);

    Json glide = steady;
    glide["to"] = 3000;
    const auto rising = content::audio::ReadSounds(Write(WithCoinTone(glide))).clips[0];
    // An eighth of a second, which is a quarter of the 0.5 s tone. A straight glide from 1000 to
    // 3000 Hz would average 1250 Hz over the first quarter and 2750 Hz over the last, a ratio of
    // 2.2, so the last must have more than twice the crossings.
    const auto quarter = static_cast<std::size_t>(rate) / 8;
    const std::size_t start = static_cast<std::size_t>(rate) / 10;
    EXPECT_GT(Crossings(*rising, start + 3 * quarter, start + 4 * quarter),
              2 * Crossings(*rising, start, start + quarter));

    Json dull = steady, bright = steady;
    dull["wave"] = bright["wave"] = "noise";
    dull["frequency"] = 300;
    bright["frequency"] = 8000;
    const auto low = content::audio::ReadSounds(Write(WithCoinTone(dull))).clips[0];
    const auto high = content::audio::ReadSounds(Write(WithCoinTone(bright))).clips[0];
    // The range from 0.1 s to 0.5 s lies wholly inside the noise, which runs on to 0.6 s, so the
    // silence before it does not dilute the counts.
    const auto end = static_cast<std::size_t>(rate) / 2;
    EXPECT_GT(Crossings(*high, start, end), 3 * Crossings(*low, start, end))
        << "a noise's frequency is its brightness";
}

TEST_F(SoundClips, BadSoundsAreNamed) {
    // One way to break the file, and the path of the field that the error has to contain.
    struct Case {
        const char* field;
        std::function<void(Json&)> spoil;
    };
    // The field named is not always the one edited: a start of 3.99 is reported under the tone's
    // length, and a clip whose tones all have level 0 under its list of tones. A clip left out and
    // a clip with an unknown name are both refused.
    const Case cases[] = {
        {"sampleRate", [](Json& j) { j["sampleRate"] = 100; }},
        {"coinInterval", [](Json& j) { j["coinInterval"] = -1; }},
        {"clips.Merge", [](Json& j) { j["clips"].erase("Merge"); }},
        {"clips.Boing", [](Json& j) { j["clips"]["Boing"] = j["clips"]["Coin"]; }},
        {"clips.Coin.volume", [](Json& j) { j["clips"]["Coin"]["volume"] = 2; }},
        {"clips.Coin.tones", [](Json& j) { j["clips"]["Coin"]["tones"] = Json::array(); }},
        {"clips.Coin.tones[0].wave", [](Json& j) { j["clips"]["Coin"]["tones"][0]["wave"] = "saw"; }},
        {"clips.Coin.tones[0].frequency",
         [](Json& j) { j["clips"]["Coin"]["tones"][0]["frequency"] = 30000; }},
        {"clips.Coin.tones[0].start", [](Json& j) { j["clips"]["Coin"]["tones"][0]["start"] = -0.1; }},
        {"clips.Coin.tones[0].length", [](Json& j) { j["clips"]["Coin"]["tones"][0]["start"] = 3.99; }},
        {"clips.Coin.tones",
         [](Json& j) {
             // Every tone has to be silenced, since the case is about a clip with nothing to hear,
             // not about one quiet tone.
             for (auto& tone : j["clips"]["Coin"]["tones"])
                 tone["level"] = 0;
         }},
    };
    // Each case starts from a fresh shipped file, so exactly one thing is wrong when it is read.
    for (const Case& c : cases) {
        Json json = Shipped();
        c.spoil(json);
        EXPECT_THAT(ErrorOf(json), AllOf(HasSubstr("Sounds.json"), HasSubstr(c.field))) << c.field;
    }
}

} // namespace
