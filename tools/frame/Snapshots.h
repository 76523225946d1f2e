#pragma once
// Saves of the sculpture as a player grows it: the active bot of the balance simulator plays a
// new player's game, and each time the next map becomes affordable the data folder is copied
// as it stands, so that the sculpture of every map can be looked at as grown as it is then.
// The last map has no next one: its save is taken once the bot has played it as long as it
// played the map before.
//
// The saves are folders <folder>/map-1, map-2, … (one per map, numbered as the player counts
// them), each a data folder the game starts from with --data-dir.
#include <cstdint>
#include <string>
#include <vector>

namespace frame {

struct SavedMoment {
    int level = 0;          // the map's index
    double playSeconds = 0; // of the bot's play, when it was taken
    std::string folder;     // the data folder
    std::vector<int> parts; // the sculpture's part levels
    int incomeLevel = 0;    // the map's income upgrade level
};

struct SnapshotOptions {
    std::string folder;     // where the saves go (made if absent; must hold no saves yet)
    std::string contentDir; // empty: the shipped content
    std::uint64_t seed = 1;
    // The most play the bot is given to reach the last map's moment.
    double mostSeconds = 24.0 * 3600.0;
    bool log = false;
};

// Plays and saves; on failure `error` says why and the saves made so far stay.
std::vector<SavedMoment> MakeSnapshots(const SnapshotOptions& options, std::string& error);
// The saves in a folder made by MakeSnapshots (map-1, map-2, … in a row), read back.
std::vector<SavedMoment> ReadSnapshots(const std::string& folder, std::string& error);

} // namespace frame
