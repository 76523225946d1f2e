/*
 * Turns level records into compact JSON lines and back. FromLines cuts the data file into lines
 * and hands each to FromJson, which starts from the defaults for that line's index and overwrites
 * what the line supplies. Numbers pass through ReadLevel, and a rejected value is shown in the
 * error through Shown. A line's position is its level index, so even an unreadable line must yield
 * a record.
 */
#include "game/foundation/DataPreset.h"

#include "engine/files/TextExcerpt.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace Tovalin::Saves {

namespace {
using Json = nlohmann::ordered_json;

// Far past any play, and far from the end of int: every purchase and merge adds one.
constexpr long long kMaxLevel = 1'000'000;

// Leaves `out` untouched on failure. The test is on the JSON type, so 3.0 is refused although it
// is whole.
bool ReadLevel(const Json& value, int& out) {
    if (!value.is_number_integer())
        return false;
    // Bounded while still unsigned: a value above the long long range would wrap to a negative
    // number in the conversion below.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > INT_MAX)
        return false;
    const long long level = value.get<long long>();
    if (level < 1 || level > kMaxLevel)
        return false;
    out = static_cast<int>(level);
    return true;
}

// Structured values are named, not printed: a line may nest them deeper than printing can go.
std::string Shown(const Json& value) {
    if (value.is_array())
        return "an array";
    if (value.is_object())
        return "an object";
    return engine::TextExcerpt(value.dump(), 40);
}
} // namespace

std::string DataPreset::ToJson() const {
    // ordered_json keeps insertion order, so the order of these assignments is the member order in
    // the file.
    Json upgrades = Json::object();
    upgrades["Parts"] = Upgrades.Parts;
    upgrades["Income"] = Upgrades.Income;
    upgrades["Merge"] = Upgrades.Merge;
    Json record = Json::object();
    record["SculptureParts"] = SculptureParts;
    record["Upgrades"] = std::move(upgrades);
    record["LevelUnlocked"] = LevelUnlocked;
    // Without an indent argument dump writes no line breaks, which FromLines depends on to find
    // one record a line.
    return record.dump();
}

std::optional<DataPreset> DataPreset::FromJson(std::string_view text, const DataPreset& defaults,
                                               std::string& error) {
    // The false argument turns parse exceptions off; bad text, an empty line included, comes back
    // as a discarded value.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    // Members are read into a copy, so a failure halfway returns nothing instead of a half-filled
    // record.
    DataPreset record = defaults;
    if (auto it = json.find("SculptureParts"); it != json.end()) {
        if (!it->is_array()) {
            error = "\"SculptureParts\" is not an array";
            return std::nullopt;
        }
        // A list that is present replaces the default one as a whole; [] leaves it empty.
        record.SculptureParts.clear();
        for (const auto& level : *it) {
            int value = 0;
            if (!ReadLevel(level, value)) {
                error = "\"SculptureParts\" holds " + Shown(level) + ", not a part level";
                return std::nullopt;
            }
            record.SculptureParts.push_back(value);
        }
    }
    if (auto it = json.find("Upgrades"); it != json.end()) {
        if (!it->is_object()) {
            error = "\"Upgrades\" is not an object";
            return std::nullopt;
        }
        for (auto [name, field] :
             {std::pair{"Parts", &UpgradesPreset::Parts}, std::pair{"Income", &UpgradesPreset::Income},
              std::pair{"Merge", &UpgradesPreset::Merge}}) {
            auto member = it->find(name);
            if (member == it->end())
                continue;
            if (!ReadLevel(*member, record.Upgrades.*field)) {
                error = std::string("\"Upgrades.") + name + "\" holds " + Shown(*member) +
                        ", not an upgrade level";
                return std::nullopt;
            }
        }
    }
    if (auto it = json.find("LevelUnlocked"); it != json.end()) {
        if (!it->is_boolean()) {
            error = "\"LevelUnlocked\" is not true or false";
            return std::nullopt;
        }
        record.LevelUnlocked = it->get<bool>();
    }
    return record;
}

std::vector<DataPreset> DataPreset::FromLines(std::string_view text, std::vector<DamagedLine>& damaged) {
    std::vector<DataPreset> records;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // Without a newline the line took all the rest, and emptying the text ends the loop. A
        // final newline therefore adds no extra record.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Both branches below append exactly one record, which keeps this count equal to the index
        // of the current line.
        const int level = static_cast<int>(records.size());
        std::string error;
        if (auto record = FromJson(line, DataPreset(level), error)) {
            records.push_back(std::move(*record));
        } else {
            records.emplace_back(level);
            damaged.push_back({level + 1, std::move(error)});
        }
    }
    return records;
}

} // namespace Tovalin::Saves
