#pragma once
// The key-value preference store, kept in `<data folder>/prefs.json` as one JSON object: ints
// as JSON integers, floats as numbers with a fraction, strings as strings, in the order the
// keys were first set. Loaded at start-up, written by Save (and by the engine on pause and
// quit) only when something changed.
#include "engine/files/Files.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class PlayerPrefs {
public:
    // A store larger than this is not one of ours: it is kept aside like an unreadable one.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    // Reads the store of Application::persistentDataPath, after finishing a save of that
    // folder that a crash interrupted. A file that does not parse (or is too large) is damage:
    // a copy is kept as prefs.json.corrupt (numbered when older copies exist), the file goes,
    // and the store starts empty. Entries of a type the store does not hold (true, null,
    // arrays, objects, whole numbers beyond 32 bits) are dropped with a warning; a copy of the
    // original is kept first and the store is written again without them. A file that cannot
    // be read (an I/O or permission error, a link, not a regular file) is not damage: it is
    // left untouched, the store starts empty, saves are refused for the run, and Load returns
    // false.
    static bool Load();
    // Nothing is written to the data folder for the rest of the run (until the next Load): a
    // file there could not be read, and must not be overwritten unseen. One warning says why.
    static void RefuseSaves(const std::string& why);
    // Why saves are refused; empty while they are not.
    static const std::string& SavesRefused();
    // A key's entry as the file holds it (JSON), for messages; empty when there is none.
    static std::string StoredText(std::string_view key);
    static std::string FilePath();

    struct TextLoad {
        bool parsed = false; // the text is one JSON object
        std::string problem; // why not: "not valid JSON", "not a JSON object"
        // Entries dropped for their type: key and what it held.
        std::vector<std::pair<std::string, std::string>> dropped;
    };
    // Replaces the store in memory with the entries of `text`, as Load reads a file, without
    // touching the disk. An unparsable text leaves the store empty.
    static TextLoad LoadText(std::string_view text);

    // Getters return the default when the key is missing or holds another type.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // What a save reports on the thread that writes it: just before its files are written, and
    // after, with whether they reached the disk.
    struct SaveHooks {
        std::function<void()> begin;
        std::function<void(bool written)> end;
    };

    // Every save reaches the disk as one record of the data folder's journal, synced once
    // (engine/files/SaveJournal.h); the files themselves are brought up to date from it by
    // Save, SaveTogether and WaitForSaves, every few background saves, and at the next start.
    //
    // Writes the store atomically when it changed since the last load or save, together with
    // the files handed to SaveTogether that are not written yet, and returns once they are on
    // disk, the files brought up to date (after any save still being written in the
    // background). False when a write was
    // needed and failed; the files on disk are then as they were, and the next save tries
    // again. The first failure after a good save is warned about, the ones after it are not,
    // until a save gets through.
    static bool Save();
    // Saves the store and these files of the data folder as one: after a crash either all of
    // them are new or none is. Files that cannot be written now stay due and go with the
    // store's next save, so that the store never reaches the disk without them.
    static bool SaveTogether(std::vector<Files::FileText> files, SaveHooks hooks = {});
    // The same, written off the frame: the store's text is taken now and the call returns at
    // once; a writer thread does the writing and syncing. Saves taken while one waits its turn
    // join it. Warnings about it come at the end of a later frame (DeliverSaveResults).
    static void SaveTogetherInBackground(std::vector<Files::FileText> files, SaveHooks hooks = {});
    // Logs what background saves that have ended had to say. The engine calls it every frame.
    static void DeliverSaveResults();
    // Returns once no save is being written or waits to be and the files are up to date with
    // the journal (and delivers their results).
    static void WaitForSaves();
    static bool HasUnsavedChanges();
    // The file as Save writes it.
    static std::string Serialized();
    // Forgets everything in memory without touching the file (engine reset), once the saves
    // under way have been written.
    static void Clear();
};

} // namespace engine
