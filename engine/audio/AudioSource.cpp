#include "engine/audio/AudioSource.h"

#include "engine/audio/detail/AudioSources.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
struct Registry {
    std::vector<AudioSource*> active;
    std::uint64_t nextVoice = 1;
    static Registry& Get() {
        static Registry registry;
        return registry;
    }
};
} // namespace

const std::vector<AudioSource*>& AudioSource::ActiveSources() {
    return Registry::Get().active;
}

// The pointer leads into voices_, so it holds only until a voice is added or erased.
AudioVoice* AudioSource::MainVoice() {
    for (AudioVoice& v : voices_)
        if (!v.oneShot)
            return &v;
    return nullptr;
}

void AudioSource::Play() {
    if (!clip) {
        Debug::LogWarning("AudioSource on '" + gameObject()->name + "' has no clip to play");
        return;
    }
    // Erasing the old main voice first keeps at most one voice that is not a one-shot, which
    // MainVoice and time() count on.
    std::erase_if(voices_, [](const AudioVoice& v) { return !v.oneShot; });
    voices_.push_back({Registry::Get().nextVoice++, clip, 1.0f, 0.0f, loop, false});
    paused_ = false;
}

void AudioSource::Stop() {
    std::erase_if(voices_, [](const AudioVoice& v) { return !v.oneShot; });
    paused_ = false;
}

void AudioSource::Pause() {
    if (MainVoice())
        paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("AudioSource on '" + gameObject()->name + "' was given no clip to play once");
        return;
    }
    voices_.push_back({Registry::Get().nextVoice++, std::move(oneShot), volumeScale, 0.0f, false, true});
}

bool AudioSource::isPlaying() const {
    return !paused_ &&
           std::any_of(voices_.begin(), voices_.end(), [](const AudioVoice& v) { return !v.oneShot; });
}

float AudioSource::time() const {
    for (const AudioVoice& v : voices_)
        if (!v.oneShot)
            return v.position;
    return 0.0f;
}

void AudioSource::OnEnable() {
    Registry::Get().active.push_back(this);
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    std::erase(Registry::Get().active, this);
    voices_.clear();
    paused_ = false;
}

void AudioSource::Update() {
    // A negative pitch counts as 0 and holds the voices still. At pitch 2, a frame of 0.02 s moves
    // them 0.04 s.
    const float step = Time::unscaledDeltaTime * std::max(0.0f, pitch);
    for (std::size_t i = 0; i < voices_.size();) {
        AudioVoice& v = voices_[i];
        if (!v.oneShot) {
            // The main voice follows the source's loop setting as it changes.
            v.loop = loop;
            if (paused_) {
                ++i;
                continue;
            }
        }
        const float length = v.clip->length();
        v.position += step;
        if (v.position >= length) {
            if (v.loop && length > 0.0f) {
                // Keeps the overshoot so a loop stays in time: 2.03 s into a 2 s clip becomes 0.03
                // s. A clip of length 0 never gets here, as fmod by 0 gives NaN; its voice is
                // erased even when looping.
                v.position = std::fmod(v.position, length);
            } else {
                // The next voice slides into slot i, so i must not advance.
                voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        ++i;
    }
}

void detail::ResetAudioSources() {
    // nextVoice runs on, so ids from before the reset are not handed out again.
    Registry::Get().active.clear();
}

} // namespace engine
