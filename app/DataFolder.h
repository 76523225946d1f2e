#pragma once
// Where the game keeps its saved progress when --data-dir does not say.
#include <string>

namespace app {

// The product's name in the platform's per-user data folders.
inline constexpr const char* kOrganisation = "Tovalin";
inline constexpr const char* kProduct = "SculptureIdle";

// $XDG_DATA_HOME/Tovalin/SculptureIdle, or ~/.local/share/Tovalin/SculptureIdle when that is
// unset. An empty or relative $XDG_DATA_HOME counts as unset, as the XDG rules say.
std::string DefaultDataDir();
// Drops an empty or relative $XDG_DATA_HOME from the environment, so that libraries that read
// it (the window layer's folder lookup) follow the same rule.
void IgnoreInvalidXdgDataHome();

} // namespace app
