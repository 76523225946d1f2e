#pragma once
// The save store: all progress, held in memory for the whole run and written by Save only.
//
// Scalar settings and the coins of every level live in the preference store; one record per
// level lives in the data file `<data folder>/data`, one compact JSON line per level. The
// store loads itself on its first use, so each field is reached through a function that
// returns a reference to it: `Saves::Level() = 2;`, `Saves::Datas()[1].LevelUnlocked`.
//
// Damaged storage never stops the game and is never overwritten unseen: a coin entry that is
// not a number loads as 0, and a data line that cannot be read gives its level the default
// record; each is named in a warning, and a damaged data file is kept as `data.corrupt`.
#include "game/foundation/DataPreset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tovalin::Saves {

class Saves {
public:
    // Index of the current level.
    static int& Level();
    // Coins held on each level, by level index.
    static std::vector<std::uint64_t>& CoinsList();
    // True once a save has ever been made (as loaded; a save records it in storage).
    static bool& GameStarted();
    static int& TutorStep();
    static bool& SoundEnabled();
    static bool& VibroEnabled();
    // Number of levels the coin list and the records were loaded for.
    static int& LevelsCount();
    static int& QuenbyEventsLevelCounter();
    // One record per level, by level index.
    static std::vector<DataPreset>& Datas();

    static std::string FILE_PATH();
    // The preference key holding the coins of a level index.
    static std::string CoinsKey(int level);

    // The coins of the current level. A level past the end of the coin list has 0 coins; the
    // list grows to reach it.
    static std::uint64_t CoinsOnLevel();
    static void CoinsOnLevel(std::uint64_t value);
    // A copy of the current level's record, and its replacement. Memory only.
    static DataPreset Data();
    static void Data(const DataPreset& value);

    // Writes everything: settings and coins to the preference store, the current sculpture's
    // part levels into the current record, every record to the data file; then flushes the
    // preference store. Each file is replaced atomically. Does nothing without a live sculpture
    // (nothing to record: storage keeps the previous save). False when nothing or not
    // everything was written.
    static bool Save();

    // Forgets everything in memory; the next use loads again. The engine reset does this.
    static void Unload();
};

} // namespace Tovalin::Saves
