#include "game/presentation/Sounds.h"

#include "engine/audio/AudioSource.h"
#include "game/foundation/Saves.h"

void Sounds::Awake() {
    Singleton<Sounds>::Awake();
    _source = GetComponent<engine::AudioSource>();
    if (!_source)
        _source = gameObject()->AddComponent<engine::AudioSource>();
    // Settings mutes every source when the scene starts; a player made later starts right too.
    _source->mute = !Tovalin::Saves::Saves::SoundEnabled();
}

void Sounds::PlaySound(int index, float volume) {
    if (index < 0 || static_cast<std::size_t>(index) >= _clips.size() ||
        !_clips[static_cast<std::size_t>(index)])
        return;
    if (engine::AudioSource* source = _source.Get())
        source->PlayOneShot(_clips[static_cast<std::size_t>(index)], volume);
}
