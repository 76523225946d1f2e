#pragma once
// Internal: the haptics' part of Engine::Reset.

namespace engine::detail {

// Haptics on again and the impact count back to zero; the backend stays.
void ResetHaptics();

} // namespace engine::detail
