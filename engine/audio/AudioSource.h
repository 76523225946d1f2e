#pragma once
// AudioSource: what an object is playing, as state the backend mirrors onto its mixer.
//
// The source's own clip plays as its main voice (Play/Stop/Pause); PlayOneShot adds voices
// that play once, over the main one and each other. Every voice has an id that is never
// reused, so the backend can tell a restarted sound from one that goes on. Playback positions
// advance in the source's Update on unscaled time (sound is not slowed by the game's time
// scale); muted sources keep playing silently. Deactivating the object stops everything.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct AudioVoice {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    float volumeScale = 1.0f; // multiplies the source's volume
    float position = 0.0f;    // seconds into the clip
    bool loop = false;
    bool oneShot = false;
};

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;

    // Starts the clip from the beginning (again, if it was playing).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    // The main voice is playing (not paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    float time() const;
    // The volume the mixer should use: 0 when muted.
    float effectiveVolume() const { return mute ? 0.0f : volume; }
    const std::vector<AudioVoice>& voices() const { return voices_; }

    // Every enabled source on an active object, for the backend's mixer.
    static const std::vector<AudioSource*>& ActiveSources();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    AudioVoice* MainVoice();
    std::vector<AudioVoice> voices_;
    bool paused_ = false;
};

} // namespace engine
