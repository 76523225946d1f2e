#pragma once
// The game's sounds, made by the program from content/Audio/Sounds.json: every clip is a few
// tones mixed and brought to a peak, so no recording ships with the game.
//
//   { "sampleRate": 44100,
//     "coinInterval": 0.12,
//     "clips": {
//       "Coin": { "volume": 0.35, "peak": 0.5,
//                 "tones": [ { "wave": "sine", "start": 0, "length": 0.06, "frequency": 2093,
//                              "to": 2093, "level": 1, "attack": 0.002, "decay": 3 } ] },
//       "Purchase": {...}, "Merge": {...}, "LevelUp": {...}, "MapPurchase": {...} } }
//
// A tone is a wave ("sine", "triangle", "square" with soft corners, or "noise" whose
// "frequency" is its brightness) that starts at "start" seconds and lasts "length", gliding from
// "frequency" to "to" (Hz). It rises over "attack" seconds and then falls to silence by the end
// of its length, the faster the higher "decay" is; "level" weighs it in the mix. A clip is as
// long as its last tone; its loudest sample is "peak" of full scale. "volume" is the share of
// the player's volume the game plays the clip at; "coinInterval" the least time between two
// coin ticks.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}
class GameSounds;

namespace content::audio {

inline constexpr const char* kSoundsPath = "Audio/Sounds";

struct SoundSet {
    // In the order of the Sounds::Clip indices.
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    std::vector<float> volumes;
    float coinInterval = 0.0f;
};

// Reads and makes every clip of the file; throws ContentError naming the file and field.
SoundSet ReadSounds(const std::string& file);
// The content folder's set, made once per registration of the content.
const SoundSet& Sounds();
void ForgetSounds();

// The sound player of the game scene, with the game's clips and the events that play them.
void BuildSoundPlayer();

} // namespace content::audio
