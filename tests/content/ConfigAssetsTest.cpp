#include "tests/content/ContentTest.h"
#include "tests/support/ContentFiles.h"
#include "tests/support/EngineTest.h"

#include "content/builders/ConfigAssets.h"
#include "content/builders/Content.h"
#include "engine/files/Files.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace content;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using Json = nlohmann::ordered_json;

// The base for the spoiled cases, with two prices and two cameras so that it covers exactly 2
// levels. The second price is 2^64 - 1, the largest unsigned 64-bit value, which a reading through
// double would round. The fractions 15.5 and 8.25 have exact float forms, so they can be compared
// without a tolerance.
Json GoodGameConfig() {
    return Json::parse(R"({
        "_levelsUnlockCost": [100, 18446744073709551615],
        "_incomeLevelForNextMap": 12,
        "_debug": true,
        "_money": 5000,
        "_level": 1,
        "_levelsCamProperties": [
            {"rotationYAxis": 30, "rotationXAxis": 15.5, "rotationXOffset": -2, "defaultDistance": 10},
            {"rotationYAxis": 0, "rotationXAxis": 0, "rotationXOffset": 0, "defaultDistance": 8.25}
        ]
    })");
}

// Valid although its tables differ in length: three incomes, but one, two and one upgrade prices.
// The three incomes are what the part level check further down counts.
Json GoodSculptureData() {
    return Json::parse(R"({
        "MoveSpeed": 1.5, "Acceleration": 3,
        "IncomePartByLevel": [1, 4, 16],
        "UpgradeCostPart": [10], "UpgradeCostIncome": [20, 40], "UpgradeCostMerge": [30]
    })");
}

class ConfigContent : public testing_support::EngineTest {
protected:
    // Returns the full path so that a test can look for it in the error text. The name may contain
    // folders, as in "content/Configs/GameConfig.json", when they already exist. The check is
    // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = TempDir() + "/" + name;
        EXPECT_TRUE(engine::Files::WriteAllText(path, text));
        return path;
    }
    void TearDown() override {
        // Without this, assets registered by one test would still be found by the next one in the
        // same process.
        ConfigAssets::Clear();
        EngineTest::TearDown();
    }
};

// Only a ContentError becomes text here. Any other exception passes through and fails the test, so
// a reader cannot satisfy these tests with a raw JSON library error.
std::string ErrorOf(const std::function<void()>& read) {
    return testing_support::ContentErrorOf(read);
}

TEST_F(ConfigContent, TheShippedContentLoadsAndCoversItsLevels) {
    // Fatal on failure, because the lookups below need the assets that this call registers.
    ASSERT_NO_THROW(RegisterAll(SCULPTURE_SOURCE_CONTENT_DIR));
    const GameConfigSO& config = ConfigAssets::GameConfig();
    // The level count is the number of cameras itself, so what this really proves is that there
    // are at least as many unlock prices as cameras.
    EXPECT_NO_THROW(CheckCoversLevels(config, config.LevelsCamProperties().size(), "GameConfig"));
    for (auto path : {kRingsSculptureDataPath, kMedusaSculptureDataPath}) {
        const SculptureDataSO& data = ConfigAssets::SculptureData(path);
        EXPECT_GT(data.UpgradeCostPart[0], 0u) << path << ": a fresh level starts with its first price";
        EXPECT_GT(data.IncomePartByLevel[0], 0u) << path;
    }
}

TEST_F(ConfigContent, EveryFieldIsReadWithItsType) {
    const GameConfigSO config = ReadGameConfig(Write("GameConfig.json", GoodGameConfig().dump()));
    // The second value would not survive a signed or floating-point reading, so this also pins
    // down the unsigned 64-bit type.
    EXPECT_THAT(config.LevelsUnlockCost(), ElementsAre(100u, 18446744073709551615u));
    EXPECT_EQ(config.IncomeLevelForNextMap(), 12);
    EXPECT_TRUE(config.Debug());
    EXPECT_EQ(config.Money(), 5000u);
    EXPECT_EQ(config.Level(), 1);
    EXPECT_THAT(config.LevelsCamProperties(),
                ElementsAre(CameraProperties{30, 15.5f, -2, 10}, CameraProperties{0, 0, 0, 8.25f}));

    const SculptureDataSO data = ReadSculptureData(Write("Sculpture.json", GoodSculptureData().dump()));
    EXPECT_FLOAT_EQ(data.MoveSpeed, 1.5f);
    EXPECT_FLOAT_EQ(data.Acceleration, 3.0f);
    EXPECT_THAT(data.IncomePartByLevel, ElementsAre(1u, 4u, 16u));
    EXPECT_THAT(data.UpgradeCostIncome, ElementsAre(20u, 40u));

    // The rings data has a reader and key names of its own, such as "IncomeRingByLevel" where the
    // general sculpture data has "IncomePartByLevel". Neither document would satisfy the other
    // reader.
    Json rings = Json::parse(R"({"SculptureMoveSpeed": 2, "SculptureAccelerationSpeed": 4,
        "IncomeRingByLevel": [7], "UpgradeCostPart": [1], "UpgradeCostIncome": [2], "UpgradeCostMerge": [3]})");
    const RingsScluptureDataSO old = ReadRingsSculptureData(Write("Rings.json", rings.dump()));
    EXPECT_FLOAT_EQ(old.SculptureAccelerationSpeed, 4.0f);
    EXPECT_THAT(old.IncomeRingByLevel, ElementsAre(7u));
}

// One way to spoil a good document. The function changes the JSON in place, and the last member is
// text that the error must contain. That text keeps its quotes, so "_level" in quotes is not
// mistaken for the start of "_levelsUnlockCost".
struct BadField {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* field;
};

TEST_F(ConfigContent, BadGameConfigNamesTheFileAndTheField) {
    // The values sit where a careless conversion would let them through: -1 would wrap to a huge
    // unsigned amount, 3000000000 fits 32 unsigned bits but not an int (at most 2147483647), and
    // 1e300 is a fine double but far above the float limit of about 3.4e38. Errors inside lists
    // must carry the index, and for cameras the member name too.
    const std::vector<BadField> cases = {
        {"missing", [](Json& j) { j.erase("_debug"); }, "\"_debug\": missing"},
        {"negative coins", [](Json& j) { j["_money"] = -1; }, "\"_money\""},
        {"coins as text", [](Json& j) { j["_money"] = "5"; }, "\"_money\""},
        {"a fractional level", [](Json& j) { j["_level"] = 1.5; }, "\"_level\""},
        {"a level past int", [](Json& j) { j["_level"] = 3000000000u; }, "\"_level\""},
        {"a threshold past int", [](Json& j) { j["_incomeLevelForNextMap"] = 3000000000u; },
         "\"_incomeLevelForNextMap\""},
        {"debug as a number", [](Json& j) { j["_debug"] = 1; }, "\"_debug\""},
        {"one bad price", [](Json& j) { j["_levelsUnlockCost"][1] = -2; }, "\"_levelsUnlockCost[1]\""},
        {"prices not a list", [](Json& j) { j["_levelsUnlockCost"] = 5; }, "\"_levelsUnlockCost\""},
        {"a camera without distance", [](Json& j) { j["_levelsCamProperties"][1].erase("defaultDistance"); },
         "\"_levelsCamProperties[1].defaultDistance\": missing"},
        {"a camera angle as text", [](Json& j) { j["_levelsCamProperties"][0]["rotationYAxis"] = "30"; },
         "\"_levelsCamProperties[0].rotationYAxis\""},
        {"a camera that is not an object", [](Json& j) { j["_levelsCamProperties"][0] = 3; },
         "\"_levelsCamProperties[0]\""},
        {"a float out of range", [](Json& j) { j["_levelsCamProperties"][0]["rotationXAxis"] = 1e300; },
         "\"_levelsCamProperties[0].rotationXAxis\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new good document for each case, so that the spoiled field is the only thing wrong and
        // the error can come from nothing else.
        Json json = GoodGameConfig();
        c.spoil(json);
        const std::string path = Write("GameConfig.json", json.dump());
        EXPECT_THAT(ErrorOf([&] { ReadGameConfig(path); }), AllOf(HasSubstr(path), HasSubstr(c.field)));
    }
}

TEST_F(ConfigContent, BadSculptureDataNamesTheFileAndTheField) {
    // An empty table is refused even though it is a valid list, since a level has to find at least
    // one entry. A bad element is named by its index: 2.5 in the third place gives
    // "IncomePartByLevel[2]".
    const std::vector<BadField> cases = {
        {"speed as text", [](Json& j) { j["MoveSpeed"] = "fast"; }, "\"MoveSpeed\""},
        {"no acceleration", [](Json& j) { j.erase("Acceleration"); }, "\"Acceleration\": missing"},
        {"an empty price table", [](Json& j) { j["UpgradeCostMerge"] = Json::array(); },
         "\"UpgradeCostMerge\": needs at least 1"},
        {"an empty income table", [](Json& j) { j["IncomePartByLevel"] = Json::array(); },
         "\"IncomePartByLevel\""},
        {"a fractional income", [](Json& j) { j["IncomePartByLevel"][2] = 2.5; }, "\"IncomePartByLevel[2]\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json json = GoodSculptureData();
        c.spoil(json);
        const std::string path = Write("Sculpture.json", json.dump());
        EXPECT_THAT(ErrorOf([&] { ReadSculptureData(path); }), AllOf(HasSubstr(path), HasSubstr(c.field)));
    }
}

TEST_F(ConfigContent, OfflineEarningsAreReadAndCheckedFieldByField) {
    const Json good = Json::parse(
        R"({"enabled": true, "minAway": 120, "capHours": 6.5, "rate": 0.3, "doubleWithVideo": false})");
    const OfflineConfigSO config = ReadOfflineConfig(Write("Offline.json", good.dump()));
    EXPECT_TRUE(config.enabled);
    EXPECT_FLOAT_EQ(config.minAway, 120.0f);
    EXPECT_FLOAT_EQ(config.capHours, 6.5f);
    EXPECT_FLOAT_EQ(config.rate, 0.3f);
    EXPECT_FALSE(config.doubleWithVideo);

    const std::vector<BadField> cases = {
        {"missing", [](Json& j) { j.erase("doubleWithVideo"); }, "\"doubleWithVideo\": missing"},
        {"enabled as a number", [](Json& j) { j["enabled"] = 1; }, "\"enabled\""},
        {"rate as text", [](Json& j) { j["rate"] = "0.3"; }, "\"rate\""},
        {"a rate above 1", [](Json& j) { j["rate"] = 1.5; }, "\"rate\": must lie between 0 and 1"},
        {"a negative rate", [](Json& j) { j["rate"] = -0.1; }, "\"rate\""},
        {"doubled past a whole",
         [](Json& j) {
             j["rate"] = 0.6;
             j["doubleWithVideo"] = true;
         },
         "\"rate\": must be at most 0.5 while doubleWithVideo"},
        {"no hours", [](Json& j) { j["capHours"] = 0; }, "\"capHours\": must be above 0"},
        {"more than a year", [](Json& j) { j["capHours"] = 9000; }, "\"capHours\""},
        {"a negative wait", [](Json& j) { j["minAway"] = -1; }, "\"minAway\""},
        {"a wait past the cap", [](Json& j) { j["minAway"] = 6.5 * 3600 + 1; }, "no more than capHours"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json json = good;
        c.spoil(json);
        const std::string path = Write("Offline.json", json.dump());
        EXPECT_THAT(ErrorOf([&] { ReadOfflineConfig(path); }), AllOf(HasSubstr(path), HasSubstr(c.field)));
    }
}

TEST_F(ConfigContent, UnreadableFilesNameTheFile) {
    // This path is never written, so the reader meets a file that does not exist.
    const std::string missing = TempDir() + "/Nowhere.json";
    EXPECT_THAT(ErrorOf([&] { ReadGameConfig(missing); }), AllOf(HasSubstr(missing), HasSubstr("missing")));
    // The text stops after a comma inside the object, which makes it a syntax error and not a
    // missing field.
    const std::string broken = Write("Broken.json", R"({"MoveSpeed": 1,)");
    EXPECT_THAT(ErrorOf([&] { ReadSculptureData(broken); }),
                AllOf(HasSubstr(broken), HasSubstr("not valid JSON")));
    // This one parses without trouble but has a list at the top, so it must fail on the shape of
    // the document and not on its syntax.
    const std::string list = Write("List.json", "[1, 2]");
    EXPECT_THAT(ErrorOf([&] { ReadSculptureData(list); }), AllOf(HasSubstr(list), HasSubstr("JSON object")));
}

// A value nested far deeper than content goes is refused with a message, not a crash, wherever
// it stands in the file and whatever its kind.
TEST_F(ConfigContent, AValueNestedTooDeeplyIsRefused) {
    // Builds the text from the outside in: the openers, a 1 in the middle, then as many closers. A
    // depth of 2 gives [[1]] for lists and {"a":{"a":1}} for objects.
    const auto nested = [](char open, std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i)
            text += open == '[' ? "[" : "{\"a\":";
        text += "1";
        for (std::size_t i = 0; i < depth; ++i)
            text += open == '[' ? ']' : '}';
        return text;
    };
    for (const char open : {'[', '{'}) {
        SCOPED_TRACE(open);
        const std::string deep =
            Write("Deep.json", R"({"MoveSpeed": )" + nested(open, 200000) + R"(, "Acceleration": 2})");
        // The whole message is compared, so the depth must be the only complaint, although a
        // nested value is also no number for "MoveSpeed".
        EXPECT_EQ(ErrorOf([&] { ReadSculptureData(deep); }), deep + ": nested deeper than 64 levels");
        // As deep as content may go, the file is read and its fields checked as ever.
        const std::string fine =
            Write("Fine.json", R"({"MoveSpeed": )" + nested(open, 63) + R"(, "Acceleration": 2})");
        // The outer object counts as one level, so 63 more reach exactly the limit of 64. The
        // depth check lets the file pass, and the error is then about the type of the field.
        EXPECT_THAT(ErrorOf([&] { ReadSculptureData(fine); }), HasSubstr("\"MoveSpeed\": expected a number"));
    }
}

TEST_F(ConfigContent, TablesMustCoverEveryLevelAndPartLevel) {
    const GameConfigSO config = ReadGameConfig(Write("GameConfig.json", GoodGameConfig().dump()));
    // Two prices and two cameras are just enough for 2 levels. Asking for a third makes both
    // tables too short, and the error has to name the prices.
    EXPECT_NO_THROW(CheckCoversLevels(config, 2, "GameConfig.json"));
    EXPECT_THAT(
        ErrorOf([&] { CheckCoversLevels(config, 3, "GameConfig.json"); }),
        AllOf(HasSubstr("GameConfig.json"), HasSubstr("\"_levelsUnlockCost\""), HasSubstr("3 levels")));
    // Dropping a camera from a copy leaves the two prices intact, so at 2 levels only the camera
    // table can be the cause.
    GameConfigSO fewerCameras = config;
    fewerCameras._levelsCamProperties.pop_back();
    EXPECT_THAT(ErrorOf([&] { CheckCoversLevels(fewerCameras, 2, "GameConfig.json"); }),
                HasSubstr("\"_levelsCamProperties\""));

    const SculptureDataSO data = ReadSculptureData(Write("Sculpture.json", GoodSculptureData().dump()));
    // Three incomes cover 3 part levels, and the shorter upgrade price tables do not count against
    // this. A fourth level has no income.
    EXPECT_NO_THROW(CheckCoversPartLevels(data, 3, "Sculpture.json"));
    EXPECT_THAT(ErrorOf([&] { CheckCoversPartLevels(data, 4, "Sculpture.json"); }),
                AllOf(HasSubstr("Sculpture.json"), HasSubstr("\"IncomePartByLevel\"")));
}

TEST_F(ConfigContent, AssetsAreSharedAndStartUpStopsOnBadOnes) {
    // The shipped content with the configuration assets replaced.
    const std::string folder = TempDir() + "/content";
    testing_support::CopyShippedContent(folder);
    // The good configuration, with an unlock price and a camera for every shipped level.
    Json good = GoodGameConfig();
    const Json shipped = Json::parse(std::ifstream(folder + "/Configs/GameConfig.json"));
    good["_levelsUnlockCost"] = shipped["_levelsUnlockCost"];
    good["_levelsCamProperties"] = shipped["_levelsCamProperties"];
    Write("content/Configs/GameConfig.json", good.dump());
    // Good data with an income for every level the shipped sculptures' parts can reach.
    Json data = GoodSculptureData();
    data["IncomePartByLevel"] = Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Write("content/Configs/RingsSculptureData.json", data.dump());
    std::filesystem::remove(folder + "/Configs/MedusaSculptureData.json");
    EXPECT_THAT(ErrorOf([&] { RegisterAll(folder); }),
                HasSubstr(folder + "/Configs/MedusaSculptureData.json"));

    Write("content/Configs/MedusaSculptureData.json", data.dump());
    ASSERT_NO_THROW(RegisterAll(folder));
    GameConfigSO& config = ConfigAssets::GameConfig();
    EXPECT_EQ(&config, &ConfigAssets::GameConfig(kGameConfigPath)) << "one asset, shared";
    config.Debug(false);
    EXPECT_FALSE(ConfigAssets::GameConfig().Debug());
}

} // namespace
