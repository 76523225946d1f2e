#include "engine/backend/sdl/AudioMixer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace engine::sdl {

namespace {
// The sound libraries print every device they fail to find on standard error; on a machine
// without sound (a build server) that is a screenful of noise around a normal, silent run.
class QuietStandardError {
public:
    QuietStandardError() {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            saved_ = ::dup(2);
            ::dup2(null, 2);
            ::close(null);
        }
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

constexpr std::uint64_t kSweepEvery = 600;
} // namespace

AudioMixer::~AudioMixer() {
    Close();
}

bool AudioMixer::Open() {
    Close();
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    subsystem_ = true;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Close();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    // The mixer marks a paused channel with SDL's millisecond count, so a pause within the
    // first millisecond after SDL starts (count 0) would be taken for no pause at all.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    frequency_ = frequency;
    format_ = format;
    channels_ = channels;
    playing_ = {};
    open_ = true;
    return true;
}

void AudioMixer::Close() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [clip, converted] : clips_)
            Free(converted);
        clips_.clear();
        Mix_CloseAudio();
        open_ = false;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

void AudioMixer::Free(Converted& c) {
    if (c.chunk)
        Mix_FreeChunk(c.chunk);
    c.chunk = nullptr;
}

Mix_Chunk* AudioMixer::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto [it, inserted] = clips_.try_emplace(clip.get());
    Converted& c = it->second;
    const bool same =
        !inserted && !c.owner.expired() && !c.owner.owner_before(clip) && !clip.owner_before(c.owner);
    if (same)
        return c.chunk;
    Free(c);
    c.owner = clip;
    c.pcm.clear();
    // One conversion per clip, from its 16-bit PCM to what the device plays.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->frequency(),
                          format_, static_cast<Uint8>(channels_), frequency_) < 0)
        return nullptr;
    const std::size_t bytes = clip->samples().size() * sizeof(std::int16_t);
    cvt.len = static_cast<int>(bytes);
    c.pcm.resize(bytes * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(c.pcm.data(), clip->samples().data(), bytes);
    cvt.buf = c.pcm.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        return nullptr;
    const auto length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    if (length == 0)
        return nullptr;
    c.pcm.resize(length);
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), length);
    return c.chunk;
}

int AudioMixer::ChannelOf(std::uint64_t voiceId) const {
    for (int i = 0; i < kChannels; ++i)
        if (playing_[static_cast<std::size_t>(i)].voice == voiceId && voiceId != 0)
            return i;
    return -1;
}

void AudioMixer::Sync() {
    if (!open_)
        return;
    for (auto& c : playing_)
        c.seen = false;
    for (const AudioSource* source : AudioSource::ActiveSources()) {
        const float volume = source->effectiveVolume();
        for (const AudioVoice& voice : source->voices()) {
            if (!voice.clip)
                continue;
            int channel = ChannelOf(voice.id);
            if (channel < 0) {
                // A voice that has run for more than a moment before we saw it (the device
                // was busy) is not started late; sounds here are short.
                Mix_Chunk* chunk = ChunkFor(voice.clip);
                if (!chunk)
                    continue;
                channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
                if (channel < 0 || channel >= kChannels)
                    continue; // every channel busy: this sound is dropped
                playing_[static_cast<std::size_t>(channel)] = {voice.id, false, false};
            }
            Channel& c = playing_[static_cast<std::size_t>(channel)];
            c.seen = true;
            Mix_Volume(channel,
                       static_cast<int>(Mathf::Clamp01(volume * voice.volumeScale) * MIX_MAX_VOLUME + 0.5f));
            const bool paused = !voice.oneShot && source->isPaused();
            if (paused != c.paused) {
                if (paused)
                    Mix_Pause(channel);
                else
                    Mix_Resume(channel);
                c.paused = paused;
            }
        }
    }
    // Voices that are gone (stopped, finished, their object switched off) stop sounding.
    for (int i = 0; i < kChannels; ++i) {
        Channel& c = playing_[static_cast<std::size_t>(i)];
        if (c.voice != 0 && !c.seen) {
            Mix_HaltChannel(i);
            c = {};
        }
    }
    if (++frames_ % kSweepEvery == 0) {
        for (auto it = clips_.begin(); it != clips_.end();) {
            if (it->second.owner.expired()) {
                // Nothing plays a clip that is gone: its voices went with its sources.
                Free(it->second);
                it = clips_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void AudioMixer::SetPaused(bool paused) {
    if (!open_)
        return;
    if (paused)
        Mix_Pause(-1);
    else
        for (int i = 0; i < kChannels; ++i)
            if (!playing_[static_cast<std::size_t>(i)].paused)
                Mix_Resume(i);
}

} // namespace engine::sdl
