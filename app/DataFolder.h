#pragma once
// Where the game keeps its saved progress when --data-dir does not say.
#include <optional>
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

// The file whose lock says that a game runs on the folder.
inline constexpr const char* kLockFileName = "game.lock";
// Exit statuses of a data folder that cannot be had: another game holds it, or a file in it is
// not what the game can use as it stands (a link, a pipe or a folder where a file should be, a
// saved file that cannot be read).
inline constexpr int kStatusFolderInUse = 4;
inline constexpr int kStatusUnusableFile = 5;

// One game per data folder: makes the folder when it is not there yet and takes an exclusive
// lock on <folder>/game.lock, held until the process ends (the kernel lets go of it however
// the process ends, a crash or a kill included). Another game on the folder refuses to start
// with one line and kStatusFolderInUse; a link or anything but a regular file at the lock's
// place is refused with kStatusUnusableFile. A folder the game cannot write runs unlocked:
// nothing can be saved there anyway, and saves say so.
std::optional<int> ClaimDataFolder(const std::string& folder);

} // namespace app
