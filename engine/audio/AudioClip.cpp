/*
 * Builds clips from 16-bit samples, with Create as the gate that checks the format and Tone
 * synthesizing a fading sine wave that passes through it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string_view name, std::vector<std::int16_t> samples,
                                             int channels, int frequency) {
    // The sample count must divide evenly into channels: 5 samples in stereo are refused with a
    // warning and null. An empty list passes.
    if (channels < 1 || channels > 2 || frequency <= 0 ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        Debug::LogWarning("Audio clip '" + std::string(name) +
                          "' is not a sound: " + std::to_string(samples.size()) + " samples, " +
                          std::to_string(channels) + " channels at " + std::to_string(frequency) + " Hz");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name;
    clip->samples_ = std::move(samples);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string_view name, float hertz, float seconds, float volume,
                                           int frequency) {
    const int frames = std::max(0, static_cast<int>(seconds * static_cast<float>(std::max(frequency, 1))));
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    // Clamping the volume keeps the peak at 32767 or less, so the cast to 16 bits cannot overflow.
    const float peak = 32767.0f * std::clamp(volume, 0.0f, 1.0f);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frequency);
        // Falls linearly from 1 towards 0: with 4000 frames, frame 2000 plays at half the peak.
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(frames);
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(peak * fade * std::sin(2.0f * 3.14159265f * hertz * t));
    }
    return Create(name, std::move(samples), 1, frequency);
}

} // namespace engine
