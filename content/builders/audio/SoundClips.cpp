/*
 * Makes the game's sound clips from tones described in JSON and sets up the object that plays
 * them. ReadSounds checks the file and builds each clip through MakeClip, which reads the tones,
 * adds them into one float buffer and scales that to 16-bit samples. The finished set sits in one
 * static slot: Sounds fills it when it is empty, ForgetSounds empties it, and BuildSoundPlayer
 * takes its values from it. A reference returned by Sounds is good only until ForgetSounds is
 * called.
 */
#include "content/builders/audio/SoundClips.h"

#include "content/builders/ConfigAssets.h"
#include "content/builders/JsonFields.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/presentation/GameSounds.h"
#include "game/presentation/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace content::audio {

namespace {

// By index of Sounds::Clip.
constexpr std::array<const char*, 5> kClipNames = {"Coin", "Purchase", "Merge", "LevelUp", "MapPurchase"};
// Limits a tone's end as well as its start and length, so a mix holds at most 4 * 96000 = 384000
// samples.
constexpr float kLongestClip = 4.0f; // seconds

enum class Wave { Sine, Triangle, Square, Noise };

struct Tone {
    Wave wave = Wave::Sine;
    // Times are in seconds and from/to in hertz. ReadTone sets all the members, so the defaults a
    // file gets are the fallbacks there, not these.
    float start = 0, length = 0, from = 0, to = 0, level = 1, attack = 0.005f, decay = 2;
};

// The fallback is range-checked like a value from the file, so it must lie within low and high.
// Without a fallback an absent field fails in Float.
float Between(const JsonFields& f, std::string_view name, float low, float high,
              std::optional<float> fallback = {}) {
    const float value = fallback && !f.Has(name) ? *fallback : f.Float(name);
    if (!(value >= low && value <= high))
        f.FailAt(name, "must be " + std::to_string(low) + " to " + std::to_string(high) + ", found " +
                           std::to_string(value));
    return value;
}

Tone ReadTone(const JsonFields& f, int sampleRate) {
    Tone t;
    const std::string wave = f.String("wave");
    if (wave == "sine")
        t.wave = Wave::Sine;
    else if (wave == "triangle")
        t.wave = Wave::Triangle;
    else if (wave == "square")
        t.wave = Wave::Square;
    else if (wave == "noise")
        t.wave = Wave::Noise;
    else
        f.FailAt("wave", "expected \"sine\", \"triangle\", \"square\" or \"noise\", found \"" + wave + "\"");
    // Half the sample rate, 22050 Hz at 44100, is the highest pitch the samples can carry;
    // anything above would fold back to a lower one.
    const float nyquist = static_cast<float>(sampleRate) * 0.5f;
    t.start = Between(f, "start", 0.0f, kLongestClip);
    t.length = Between(f, "length", 0.001f, kLongestClip);
    t.from = Between(f, "frequency", 20.0f, nyquist);
    // Falls back to the starting frequency, which means no glide, so it must be read after
    // "frequency".
    t.to = Between(f, "to", 20.0f, nyquist, t.from);
    t.level = Between(f, "level", 0.0f, 1.0f, 1.0f);
    // The attack may not exceed the length read above. The fallback is cut to match: for a tone of
    // 0.002 seconds the usual 0.005 would fail its own range check.
    t.attack = Between(f, "attack", 0.0f, t.length, std::min(0.005f, t.length));
    t.decay = Between(f, "decay", 0.1f, 16.0f, 2.0f);
    // Start and length can each be in range while their sum is not, such as 3 + 2 seconds.
    if (t.start + t.length > kLongestClip)
        f.FailAt("length", "the tone ends past " + std::to_string(kLongestClip) + " seconds");
    return t;
}

// One tone added into `mix`. Noise is white noise through a one-pole low-pass at the tone's
// frequency, from a fixed seed: the same content always makes the same sound.
void AddTone(std::vector<float>& mix, const Tone& t, int sampleRate) {
    const auto rate = static_cast<float>(sampleRate);
    const auto first = static_cast<std::size_t>(std::lround(t.start * rate));
    const auto count = static_cast<std::size_t>(std::lround(t.length * rate));
    double phase = 0.0;
    float smoothed = 0.0f;
    // Must not be 0, since the shifts and xors below would then yield 0 forever. It is set anew
    // for each tone, so two noise tones draw the same sequence.
    std::uint32_t noise = 0x9E3779B9u;
    // The bound on the mix matters because start and length are rounded separately: 10.5 and 20.5
    // samples become 11 + 21 = 32, while a buffer rounded from their sum has 31.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const float time = static_cast<float>(i) / rate;
        const float along = time / t.length;
        const float hertz = t.from + (t.to - t.from) * along;
        float value = 0.0f;
        switch (t.wave) {
        case Wave::Sine:
            value = static_cast<float>(std::sin(phase));
            break;
        case Wave::Triangle:
            // The arcsine of a sine runs in straight lines between -pi/2 and pi/2; the factor
            // brings that to -1 to 1.
            value = static_cast<float>(2.0 / std::numbers::pi * std::asin(std::sin(phase)));
            break;
        case Wave::Square:
            // The tanh flattens the sine near its peaks, and dividing by tanh(4) brings those
            // peaks back to 1.
            value = static_cast<float>(std::tanh(4.0 * std::sin(phase)) / std::tanh(4.0));
            break;
        case Wave::Noise: {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Dividing the 32-bit value by 2^31 gives 0 to 2, and taking off 1 centres it on
            // silence.
            const float white = static_cast<float>(noise) / 2147483648.0f - 1.0f;
            // The share of the gap to the new sample that is closed at each step. At half the
            // sample rate it is 1 - exp(-pi), about 0.96, so noise passes almost unchanged; low
            // frequencies give a small share and a duller sound.
            const float k = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * hertz / rate);
            smoothed += k * (white - smoothed);
            value = smoothed;
            break;
        }
        }
        // The phase is summed step by step so that a glide hits its pitches. Multiplying the
        // current frequency by the elapsed time would take a glide from 400 to 800 Hz up to 1200
        // Hz at its end.
        phase += 2.0 * std::numbers::pi * static_cast<double>(hertz) / static_cast<double>(rate);
        float envelope = 1.0f;
        // An attack of 0 skips this branch and so its division; the test below does the same for
        // an attack as long as the tone. Halfway through the fall a decay of 2 gives 0.5 squared,
        // 0.25. The max keeps rounding from handing pow a negative base.
        if (time < t.attack)
            envelope = time / t.attack;
        else if (t.length > t.attack)
            envelope = std::pow(std::max(0.0f, 1.0f - (time - t.attack) / (t.length - t.attack)), t.decay);
        mix[first + i] += value * envelope * t.level;
    }
}

std::shared_ptr<const engine::AudioClip> MakeClip(const JsonFields& f, const std::string& name,
                                                  int sampleRate, float& volume) {
    // Handed back beside the clip and not applied to the samples, whose loudness follows from
    // "peak" alone.
    volume = Between(f, "volume", 0.0f, 1.0f);
    const float peak = Between(f, "peak", 0.01f, 1.0f);
    const std::vector<Tone> tones =
        f.ObjectList("tones", 1, [sampleRate](const JsonFields& t) { return ReadTone(t, sampleRate); });
    float seconds = 0.0f;
    for (const Tone& t : tones)
        seconds = std::max(seconds, t.start + t.length);
    std::vector<float> mix(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(sampleRate))),
                           0.0f);
    for (const Tone& t : tones)
        AddTone(mix, t, sampleRate);
    float loudest = 0.0f;
    for (float s : mix)
        loudest = std::max(loudest, std::abs(s));
    // Also guards the division below.
    if (!(loudest > 0.0f))
        f.FailAt("tones", "the tones make no sound (every level is 0)");
    // A mix whose loudest sample is 2.0, with a peak of 0.5, gets a gain of 8191.75, which brings
    // that sample to 16383.5 before rounding.
    const float gain = peak * 32767.0f / loudest;
    std::vector<std::int16_t> samples(mix.size());
    // The clamp keeps float rounding at a peak of 1 from leaving the 16-bit range before the cast.
    for (std::size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -32767.0f, 32767.0f)));
    return engine::AudioClip::Create(name, std::move(samples), 1, sampleRate);
}

std::optional<SoundSet>& Slot() {
    // Built on the first call, so it does not depend on the order in which static objects of other
    // sources are set up.
    static std::optional<SoundSet> slot;
    return slot;
}

} // namespace

SoundSet ReadSounds(const std::string& file) {
    const Json json = ReadJsonFile(file);
    const JsonFields f(json, file);
    const int sampleRate = f.Int("sampleRate");
    if (sampleRate < 8000 || sampleRate > 96000)
        f.FailAt("sampleRate", "must be 8000 to 96000, found " + std::to_string(sampleRate));
    SoundSet set;
    set.coinInterval = Between(f, "coinInterval", 0.0f, 2.0f);
    const JsonFields clips = f.Object("clips");
    // Runs after Object has made sure that "clips" exists and is an object. It catches a misspelt
    // or extra name, which the loop below would pass over.
    for (const auto& [key, value] : json.at("clips").items())
        if (std::find(kClipNames.begin(), kClipNames.end(), key) == kClipNames.end())
            clips.FailAt(key, "no game event plays a clip of this name (the clips are Coin, Purchase, Merge, "
                              "LevelUp and MapPurchase)");
    // Goes by kClipNames and not by the order in the file, so clips and volumes line up with the
    // Sounds::Clip indices. An absent clip fails in Object.
    for (const char* name : kClipNames) {
        float volume = 0.0f;
        set.clips.push_back(MakeClip(clips.Object(name), name, sampleRate, volume));
        set.volumes.push_back(volume);
    }
    return set;
}

const SoundSet& Sounds() {
    std::optional<SoundSet>& slot = Slot();
    // If reading throws, the slot stays empty and the next call tries again.
    if (!slot)
        slot = ReadSounds(ConfigAssets::FileOf(kSoundsPath));
    return *slot;
}

void ForgetSounds() {
    Slot().reset();
}

void BuildSoundPlayer() {
    const SoundSet& set = Sounds();
    engine::GameObject* object = engine::GameObject::Create("Sounds");
    object->AddComponent<engine::AudioSource>();
    ::Sounds* player = object->AddComponent<::Sounds>();
    player->_clips = set.clips;
    auto* events = object->AddComponent<GameSounds>();
    events->_coinInterval = set.coinInterval;
    // Indexing by clip works because ReadSounds appends the volumes in the order of kClipNames,
    // which must match the enum.
    events->_coinVolume = set.volumes[::Sounds::Coin];
    events->_purchaseVolume = set.volumes[::Sounds::Purchase];
    events->_mergeVolume = set.volumes[::Sounds::Merge];
    events->_levelUpVolume = set.volumes[::Sounds::LevelUp];
    events->_mapPurchaseVolume = set.volumes[::Sounds::MapPurchase];
}

} // namespace content::audio
