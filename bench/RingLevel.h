#pragma once
// The game scene on the ring level with a full sculpture of eight rings of mixed levels, on a
// fresh data folder, as the game benchmarks start it (bench_game_rings.cpp).
#include <filesystem>

namespace bench {

// The data folder is made under `parent` (a real disk for benchmarks that time the syncs).
void StartRingLevel(const std::filesystem::path& parent = std::filesystem::temp_directory_path());
// Tears the scene down and removes the data folder.
void StopRingLevel();
// Switches the autosave off, for the figures of the sculpture's own frame (the autosave's are
// bench_game_autosave's).
void WithoutAutosave();

} // namespace bench
