#pragma once
// AudioClip: a sound held in memory as 16-bit PCM, interleaved by channel. The on-screen
// backend plays these; headless runs only keep time with them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    // nullptr, with a warning naming the clip, for data that cannot be a sound: no channels,
    // more than two, no sample rate, or samples that do not fill whole frames.
    static std::shared_ptr<AudioClip> Create(std::string_view name, std::vector<std::int16_t> samples,
                                             int channels, int frequency);
    // A mono sine tone fading out over its length: enough for clicks and chimes.
    static std::shared_ptr<AudioClip> Tone(std::string_view name, float hertz, float seconds,
                                           float volume = 0.5f, int frequency = 44100);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Samples per channel.
    int frameCount() const { return static_cast<int>(samples_.size()) / channels_; }
    float length() const { return static_cast<float>(frameCount()) / static_cast<float>(frequency_); }

private:
    AudioClip() = default;
    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_ = 1;
    int frequency_ = 44100;
};

} // namespace engine
