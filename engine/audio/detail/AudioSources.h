#pragma once
// Internal: the audio sources' part of Engine::Reset.

namespace engine::detail {

// No source is playing any more.
void ResetAudioSources();

} // namespace engine::detail
