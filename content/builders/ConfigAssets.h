#pragma once
// The configuration assets: read from JSON files of the content folder, checked, and shared by
// reference for the rest of the run. A content path names a file without its extension
// ("Configs/GameConfig" is <content folder>/Configs/GameConfig.json).
#include "game/foundation/GameConfigSO.h"
#include "game/foundation/OfflineConfigSO.h"
#include "game/foundation/RingsScluptureDataSO.h"
#include "game/foundation/SculptureDataSO.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace content {

inline constexpr std::string_view kGameConfigPath = "Configs/GameConfig";
inline constexpr std::string_view kRingsSculptureDataPath = "Configs/RingsSculptureData";
inline constexpr std::string_view kMedusaSculptureDataPath = "Configs/MedusaSculptureData";
inline constexpr std::string_view kOfflinePath = "Configs/Offline";

// Every field is required; a table that can be indexed by an upgrade level needs one entry at
// least. Each throws ContentError naming the file and the field.
GameConfigSO ReadGameConfig(const std::string& file);
SculptureDataSO ReadSculptureData(const std::string& file);
RingsScluptureDataSO ReadRingsSculptureData(const std::string& file);
// Every field in its range: minAway from 0 up to the cap, capHours above 0 and at most a year,
// rate from 0 to 1, and to 0.5 while doubleWithVideo doubles it (coming back never pays more
// than the sculpture earns with the game open).
OfflineConfigSO ReadOfflineConfig(const std::string& file);
// The same from a file's JSON already parsed; `file` names it in messages.
GameConfigSO ReadGameConfig(const nlohmann::ordered_json& json, const std::string& file);
SculptureDataSO ReadSculptureData(const nlohmann::ordered_json& json, const std::string& file);
RingsScluptureDataSO ReadRingsSculptureData(const nlohmann::ordered_json& json, const std::string& file);
OfflineConfigSO ReadOfflineConfig(const nlohmann::ordered_json& json, const std::string& file);

// What the game indexes by level: an unlock price for every level after the first and one more
// for the next-map button of the last level, and a camera for every level.
void CheckCoversLevels(const GameConfigSO& config, std::size_t levelCount, const std::string& file);
// An income for every part level a sculpture can reach.
void CheckCoversPartLevels(const SculptureDataSO& data, std::size_t partLevels, const std::string& file);

class ConfigAssets {
public:
    // The asset at a content path of the content folder in use, read on the first request.
    static GameConfigSO& GameConfig(std::string_view path = kGameConfigPath);
    static SculptureDataSO& SculptureData(std::string_view path);
    static RingsScluptureDataSO& RingsSculptureData(std::string_view path);
    static OfflineConfigSO& Offline(std::string_view path = kOfflinePath);
    // The file a content path names.
    static std::string FileOf(std::string_view path);
    // Forgets every asset; references handed out before are invalid afterwards.
    static void Clear();
};

} // namespace content
