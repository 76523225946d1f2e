#pragma once
// Sound output through SDL2_mixer. Without an audio device (as on build machines) the mixer
// stays closed and the game runs silent; nothing else changes.
namespace engine::sdl {

class AudioMixer {
public:
    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // False (and silence) when no device can be opened.
    bool Open();
    void Close();
    bool isOpen() const { return open_; }

    static constexpr int kChannels = 24;

private:
    bool open_ = false;
    bool subsystem_ = false;
};

} // namespace engine::sdl
