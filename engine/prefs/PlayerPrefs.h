#pragma once
// The key-value preference store, kept in `<data folder>/prefs.json` as one JSON object: ints
// as JSON integers, floats as numbers with a fraction, strings as strings. Loaded at start-up,
// written by Save (and by the engine on pause and quit) only when something changed.
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    // Reads the store of Application::persistentDataPath. A file that cannot be parsed is kept
    // aside as prefs.json.corrupt and the store starts empty; a single entry of a type the
    // store does not hold is dropped with a warning.
    static void Load();
    static std::string FilePath();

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

    // Writes the store atomically when it changed since the last load or save. False when a
    // write was needed and failed.
    static bool Save();
    static bool HasUnsavedChanges();
    // Forgets everything in memory without touching the file (engine reset).
    static void Clear();
};

} // namespace engine
