#pragma once
// The game's small sound player: plays the clip at an index of its clip list once, over
// whatever is playing, through the audio source on its own object. An index past the list (or
// below it) plays nothing. The sound setting mutes that source like every other (Settings).
#include "engine/core/Ref.h"
#include "game/foundation/Singleton.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class Sounds : public Singleton<Sounds> {
public:
    // The clips of the game's events, by their place in the clip list.
    enum Clip : int { Coin = 0, Purchase = 1, Merge = 2, LevelUp = 3, MapPurchase = 4 };

    std::vector<std::shared_ptr<const engine::AudioClip>> _clips;

    void Awake() override;
    // Plays clip `index` once at `volume` (a share of the source's volume).
    void PlaySound(int index, float volume = 1.0f);

private:
    engine::Ref<engine::AudioSource> _source;
};
