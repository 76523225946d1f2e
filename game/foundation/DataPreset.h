#pragma once
// The saved record of one level, and its one-line JSON form in the data file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovalin::Saves {

struct UpgradesPreset {
    int Parts = 1;
    int Income = 1;
    int Merge = 1;

    explicit UpgradesPreset(int level) : Parts(level), Income(level), Merge(level) {}
    UpgradesPreset(int partsLevel, int incomeLevel, int mergeLevel)
        : Parts(partsLevel), Income(incomeLevel), Merge(mergeLevel) {}
    friend bool operator==(const UpgradesPreset&, const UpgradesPreset&) = default;
};

struct DataPreset {
    // Part levels in the sculpture's part order; empty until the level is saved with a sculpture.
    std::vector<int> SculptureParts;
    UpgradesPreset Upgrades{1};
    bool LevelUnlocked = false;

    // The default record of a level index: nothing bought, only level 0 unlocked.
    explicit DataPreset(int level) : LevelUnlocked(level == 0) {}
    friend bool operator==(const DataPreset&, const DataPreset&) = default;

    // One compact JSON object with the members SculptureParts, Upgrades {Parts, Income, Merge}
    // and LevelUnlocked, in that order.
    std::string ToJson() const;
    // Reads members by name; an absent member keeps its value from `defaults`, unknown ones are
    // ignored. Nothing (and `error` says why) when the text is not a JSON object or a member
    // does not hold what the record can take: levels are whole numbers from 1 to a million.
    static std::optional<DataPreset> FromJson(std::string_view text, const DataPreset& defaults,
                                              std::string& error);

    // A line of the data file that could not be read, and why.
    struct DamagedLine {
        int line; // 1-based
        std::string error;
    };
    // The records of a data file, one a line in level order (a last line without its newline
    // counts too; a CR before the newline is ignored). A line that cannot be read gives its
    // level the default record and is listed in `damaged`.
    static std::vector<DataPreset> FromLines(std::string_view text, std::vector<DamagedLine>& damaged);
};

} // namespace Tovalin::Saves
