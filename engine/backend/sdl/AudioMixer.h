#pragma once
// Sound output through SDL2_mixer: every voice of every active AudioSource gets a mixer
// channel (volume, mute, loop, pause), each clip is converted once to the device's format.
// Without an audio device (as on build machines) the mixer stays closed and the game runs
// silent; nothing else changes.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {
class AudioClip;
}

namespace engine::sdl {

class AudioMixer {
public:
    static constexpr int kChannels = 24;

    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // False (and silence) when no device can be opened.
    bool Open();
    void Close();
    bool isOpen() const { return open_; }

    // Mirrors the sources' voices onto the channels; after each frame.
    void Sync();
    // The whole app going away or coming back.
    void SetPaused(bool paused);

    // The channel playing a voice, -1 for none (tests).
    int ChannelOf(std::uint64_t voiceId) const;
    std::size_t clipsConverted() const { return clips_.size(); }

private:
    struct Converted {
        std::weak_ptr<const AudioClip> owner;
        std::vector<std::uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        std::uint64_t voice = 0; // 0: free
        bool seen = false;
        bool paused = false;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    void Free(Converted& c);

    bool open_ = false;
    bool subsystem_ = false;
    int frequency_ = 0, channels_ = 0;
    std::uint16_t format_ = 0;
    std::array<Channel, kChannels> playing_{};
    std::unordered_map<const AudioClip*, Converted> clips_;
    std::uint64_t frames_ = 0;
};

} // namespace engine::sdl
