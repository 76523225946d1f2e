// The readers of the configuration assets: JSON in, checked assets out. They need nothing of
// the content folder, so that they can be run on any text (tests, fuzzing).
#include "content/builders/ConfigAssets.h"

#include "content/builders/JsonFields.h"

namespace content {

namespace {

// Serves as the element reader for ObjectList, so the fields it gets already carry the array
// index: a missing angle in the third entry is reported as _levelsCamProperties[2].rotationYAxis.
CameraProperties ReadCamera(const JsonFields& fields) {
    CameraProperties camera;
    camera.rotationYAxis = fields.Float("rotationYAxis");
    camera.rotationXAxis = fields.Float("rotationXAxis");
    camera.rotationXOffset = fields.Float("rotationXOffset");
    camera.defaultDistance = fields.Float("defaultDistance");
    return camera;
}

// The three upgrade price tables, under the same names in every sculpture tuning; each is
// indexed by an upgrade level, so it needs one entry at least.
template <class Tuning> void ReadUpgradeCosts(const JsonFields& fields, Tuning& data) {
    // The minimum of 1 only rules out an empty table. Nothing here ties the three lengths to each
    // other or to a highest upgrade level.
    data.UpgradeCostPart = fields.U64List("UpgradeCostPart", 1);
    data.UpgradeCostIncome = fields.U64List("UpgradeCostIncome", 1);
    data.UpgradeCostMerge = fields.U64List("UpgradeCostMerge", 1);
}

} // namespace

GameConfigSO ReadGameConfig(const std::string& file) {
    // The path is passed twice so that messages about fields name the same file as messages about
    // reading it. The parsed JSON is a temporary that lives until this statement ends, long enough
    // for the reader that refers to it.
    return ReadGameConfig(ReadJsonFile(file), file);
}

GameConfigSO ReadGameConfig(const Json& json, const std::string& file) {
    const JsonFields fields(json, file);
    GameConfigSO config;
    config._levelsUnlockCost = fields.U64List("_levelsUnlockCost", 0);
    config._incomeLevelForNextMap = fields.Int("_incomeLevelForNextMap");
    config._debug = fields.Bool("_debug");
    config._money = fields.U64("_money");
    config._level = fields.U32("_level");
    config._levelsCamProperties = fields.ObjectList("_levelsCamProperties", 0, ReadCamera);
    if (fields.Has("autosaveSeconds"))
        config.autosaveSeconds = fields.Positive("autosaveSeconds");
    return config;
}

SculptureDataSO ReadSculptureData(const std::string& file) {
    return ReadSculptureData(ReadJsonFile(file), file);
}

SculptureDataSO ReadSculptureData(const Json& json, const std::string& file) {
    const JsonFields fields(json, file);
    SculptureDataSO data;
    data.MoveSpeed = fields.Float("MoveSpeed");
    data.Acceleration = fields.Float("Acceleration");
    data.IncomePartByLevel = fields.U64List("IncomePartByLevel", 1);
    // The template fills any tuning type that has the three cost members, which lets both
    // sculpture readers share it.
    ReadUpgradeCosts(fields, data);
    return data;
}

RingsScluptureDataSO ReadRingsSculptureData(const std::string& file) {
    return ReadRingsSculptureData(ReadJsonFile(file), file);
}

// The speeds and the income table have other keys than in ReadSculptureData, so the two kinds of
// file are not interchangeable.
RingsScluptureDataSO ReadRingsSculptureData(const Json& json, const std::string& file) {
    const JsonFields fields(json, file);
    RingsScluptureDataSO data;
    data.SculptureMoveSpeed = fields.Float("SculptureMoveSpeed");
    data.SculptureAccelerationSpeed = fields.Float("SculptureAccelerationSpeed");
    data.IncomeRingByLevel = fields.U64List("IncomeRingByLevel", 1);
    ReadUpgradeCosts(fields, data);
    return data;
}

OfflineConfigSO ReadOfflineConfig(const std::string& file) {
    return ReadOfflineConfig(ReadJsonFile(file), file);
}

OfflineConfigSO ReadOfflineConfig(const Json& json, const std::string& file) {
    constexpr float kMostHours = 24.0f * 365.0f;
    const JsonFields fields(json, file);
    OfflineConfigSO config;
    config.enabled = fields.Bool("enabled");
    config.minAway = fields.Float("minAway");
    config.capHours = fields.Float("capHours");
    config.rate = fields.Float("rate");
    config.doubleWithVideo = fields.Bool("doubleWithVideo");
    const auto outOfRange = [&](const char* name, const std::string& range) {
        fields.Fail(name, range + ", found " + fields.Field(name).dump());
    };
    if (!(config.capHours > 0.0f && config.capHours <= kMostHours))
        outOfRange("capHours", "must be above 0 and at most 8760 hours (a year)");
    if (!(config.minAway >= 0.0f && config.minAway <= config.capHours * 3600.0f))
        outOfRange("minAway", "must be 0 or more seconds and no more than capHours");
    if (!(config.rate >= 0.0f && config.rate <= 1.0f))
        outOfRange("rate", "must lie between 0 and 1 (the share of the resting income paid)");
    // Coming back never pays more than staying: doubled, the share must still be whole at most.
    if (config.doubleWithVideo && config.rate > 0.5f)
        outOfRange("rate", "must be at most 0.5 while doubleWithVideo doubles it");
    return config;
}

// Longer tables pass; only a shortage throws, and the unlock costs are reported first if both are
// short. With 5 levels and 4 costs the message says that at least 5 entries are needed and 4 are
// there.
void CheckCoversLevels(const GameConfigSO& config, std::size_t levelCount, const std::string& file) {
    const auto tooShort = [&](const char* field, std::size_t has, std::size_t needs) {
        throw ContentError(file + ": field \"" + field + "\": needs at least " + std::to_string(needs) +
                           " entries for " + std::to_string(levelCount) + " levels, has " +
                           std::to_string(has));
    };
    if (config._levelsUnlockCost.size() < levelCount)
        tooShort("_levelsUnlockCost", config._levelsUnlockCost.size(), levelCount);
    if (config._levelsCamProperties.size() < levelCount)
        tooShort("_levelsCamProperties", config._levelsCamProperties.size(), levelCount);
}

// The caller supplies the number of part levels, since the data does not hold it. The reader alone
// guarantees just one entry.
void CheckCoversPartLevels(const SculptureDataSO& data, std::size_t partLevels, const std::string& file) {
    if (data.IncomePartByLevel.size() < partLevels)
        throw ContentError(file + ": field \"IncomePartByLevel\": needs at least " +
                           std::to_string(partLevels) + " entries, one for each part level, has " +
                           std::to_string(data.IncomePartByLevel.size()));
}

} // namespace content
