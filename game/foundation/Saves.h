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

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
    // part levels into the current record, every record to the data file, and flushes the
    // preference store with it. The two files are replaced as one: after a crash at any moment
    // the next start finds both new or both old. Does nothing without a live sculpture (nothing
    // to record: storage keeps the previous save). False when nothing was written; a save that
    // cannot reach the disk (a full disk, a read-only folder) leaves the old files as they
    // were, is warned about once, and the next save tries again.
    static bool Save();
    // The same save, written off the frame: the state is taken now, the files are written and
    // synced by the store's writer thread, and the call returns at once. False when there was
    // nothing to take (no started sculpture).
    static bool SaveInBackground();

    // Autosave (see Autosave): a purchase, a merge or a change of map asks for a save, which
    // is taken at the end of the frame once a started sculpture is there to record.
    static void RequestSave();
    static bool SaveRequested();
    // Whether any level's coins differ from what the last save took, and how long ago (in
    // unscaled seconds) that was.
    static bool CoinsChangedSinceSave();
    static double SecondsSinceSave();

    // A data file larger than this is not one of ours: it is kept aside as damaged.
    static constexpr std::size_t kMaxDataFileBytes = 256 * 1024;

    // What a save is about: the state as one JSON object with the automation dump's names
    // ("level", "coins", "tutorStep", "datas").
    static std::string StateJson();
    // Told when the store has loaded (with StateJson of what it holds), when a save begins to
    // write (with StateJson of what it writes) and when it has ended (with whether it reached
    // the disk), so that tools outside the game can check each start against the last save
    // that got through.
    enum class SaveStage { Loaded, Begin, End };
    using SaveObserver = std::function<void(SaveStage stage, bool written, std::string_view state)>;
    static void SetSaveObserver(SaveObserver observer);

    // Forgets everything in memory; the next use loads again. The engine reset does this.
    static void Unload();
};

} // namespace Tovalin::Saves
