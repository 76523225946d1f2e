#include "tools/balance/Overrides.h"
#include "tools/balance/Report.h"
#include "tools/balance/RunJson.h"
#include "tools/balance/Simulator.h"

#include "content/builders/JsonFields.h"
#include "tests/support/ContentFiles.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using Json = nlohmann::ordered_json;

std::vector<balance::Override> Parsed(const std::vector<std::string>& texts) {
    std::vector<balance::Override> list;
    for (const std::string& text : texts) {
        std::string error;
        auto o = balance::ParseOverride(text, error);
        EXPECT_TRUE(o) << text << ": " << error;
        if (o)
            list.push_back(*o);
    }
    return list;
}

Json Read(const std::string& file) {
    return content::ReadJsonFile(file);
}

class OverridesTest : public testing_support::EngineTest {};

TEST(OverrideParseTest, RefusesWhatIsNotAFieldOfAFileInsideTheContent) {
    std::string error;
    const auto o = balance::ParseOverride(
        "Configs/GameConfig.json._levelsCamProperties[2].defaultDistance=1.5=2", error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->file, "Configs/GameConfig.json");
    EXPECT_EQ(o->field, "_levelsCamProperties[2].defaultDistance");
    ASSERT_EQ(o->steps.size(), 3u);
    EXPECT_EQ(o->steps[1].member, "");
    EXPECT_EQ(o->steps[1].index, 2u);
    EXPECT_EQ(o->steps[2].member, "defaultDistance");
    EXPECT_EQ(o->value, "1.5=2");

    const struct {
        const char* text;
        const char* says;
    } refused[] = {
        {"_partsCountToMerge=2", "FILE.json.FIELD=VALUE"},
        {"Sculptures/Rings_0.json._partsCountToMerge", "FILE.json.FIELD=VALUE"},
        {"../content/Sculptures/Rings_0.json._partsCountToMerge=2", "inside the content folder"},
        {"Sculptures/../../x.json.a=2", "inside the content folder"},
        {"/etc/x.json.a=2", "inside the content folder"},
        {"./Sculptures/Rings_0.json.a=2", "inside the content folder"},
        {"Sculptures//Rings_0.json.a=2", "inside the content folder"},
        {"Configs/GameConfig.json.a[x]=2", "is not a field"},
        {"Configs/GameConfig.json.a..b=2", "is not a field"},
        {"Configs/GameConfig.json.=2", "is not a field"},
        {"Configs/GameConfig.json.a=", "no value"},
    };
    for (const auto& c : refused) {
        error.clear();
        EXPECT_FALSE(balance::ParseOverride(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
        EXPECT_NE(error.find(c.text), std::string::npos) << "the message names the --set: " << error;
    }
}

TEST_F(OverridesTest, ACopyTakesTheValuesAndTheFolderIsLeftAsItWas) {
    const std::string source = TempDir() + "/content";
    testing_support::CopyShippedContent(source);
    const Json before = Read(source + "/Configs/GameConfig.json");
    std::string copy;
    {
        const balance::PrivateContent content(
            source, Parsed({"Configs/GameConfig.json._levelsUnlockCost[1]=300000",
                            "Configs/GameConfig.json._levelsCamProperties[0].defaultDistance=12.5",
                            "Configs/GameConfig.json._incomeLevelForNextMap=4",
                            "Configs/GameConfig.json._incomeLevelForNextMap=5", // the last one holds
                            "Configs/RingsSculptureData.json.UpgradeCostPart=[1,2,3]"}));
        ASSERT_EQ(content.Error(), "");
        copy = content.Folder();
        const Json config = Read(copy + "/Configs/GameConfig.json");
        EXPECT_EQ(config["_levelsUnlockCost"][1], 300000);
        EXPECT_EQ(config["_levelsUnlockCost"][0], before["_levelsUnlockCost"][0]);
        EXPECT_EQ(config["_levelsCamProperties"][0]["defaultDistance"], 12.5);
        EXPECT_EQ(config["_incomeLevelForNextMap"], 5);
        // Members keep their order, so that a copy reads like the file it came from.
        EXPECT_EQ(config.begin().key(), before.begin().key());
        EXPECT_EQ(Read(copy + "/Configs/RingsSculptureData.json")["UpgradeCostPart"], Json::parse("[1,2,3]"));
        EXPECT_EQ(content.Describe(copy + "/Configs/GameConfig.json: field \"x\""),
                  "Configs/GameConfig.json: field \"x\"");
    }
    EXPECT_EQ(Read(source + "/Configs/GameConfig.json"), before);
    EXPECT_FALSE(std::filesystem::exists(copy)) << "the copy goes with its owner";
}

TEST_F(OverridesTest, AnOverrideThatFitsNoFieldIsRefusedByName) {
    const struct {
        const char* text;
        const char* says;
    } refused[] = {
        {"Sculptures/Rings_0.json._partsCountToMerg=2", "no field \"_partsCountToMerg\""},
        {"Sculptures/Rings_0.json._partsCountToMerge=abc", "is not a JSON value"},
        {"Sculptures/Rings_0.json._partsCountToMerge=\"2\"", "holds a number, and \"2\" is text"},
        {"Sculptures/Rings_0.json._partsCountToMerge=[2]", "holds a number, and [2] is an array"},
        {"Configs/GameConfig.json._levelsUnlockCost[6]=1", "has 6 elements, no [6]"},
        {"Configs/GameConfig.json._debug.x=1", "field \"_debug\" holds true or false, not an object"},
        {"Configs/GameConfig.json._levelsUnlockCost.x=1", "not an object"},
        {"Configs/GameConfig.json._incomeLevelForNextMap[0]=1", "not an array"},
        {"Sculptures/Nowhere.json.a=1", "the content has no file Sculptures/Nowhere.json"},
        {"Sculptures.json.a=1", "the content has no file Sculptures.json"}, // a folder
    };
    for (const auto& c : refused) {
        const balance::PrivateContent content("", Parsed({c.text}));
        EXPECT_EQ(content.Folder(), "") << c.text;
        EXPECT_NE(content.Error().find(c.says), std::string::npos) << c.text << ": " << content.Error();
    }
    // A value of the right kind that the game cannot take fails as shipped content would, by field.
    const balance::PrivateContent content("", Parsed({"Sculptures/Rings_0.json._partsCountToMerge=2.5"}));
    ASSERT_EQ(content.Error(), "");
    balance::Options options;
    options.contentDir = content.Folder();
    options.playSeconds = 5;
    const std::string error = content.Describe(balance::Simulate(options).error);
    EXPECT_EQ(error.rfind("Sculptures/Rings_0.json: field \"_partsCountToMerge\"", 0), 0u) << error;
}

// The document says what the table says, and what the game's save holds.
TEST_F(OverridesTest, TheRunsDocumentHoldsItsGoalsMapsAndFinalState) {
    const balance::PrivateContent content("", Parsed({"Configs/GameConfig.json._incomeLevelForNextMap=1",
                                                      "Configs/GameConfig.json._levelsUnlockCost[0]=40"}));
    ASSERT_EQ(content.Error(), "");
    balance::Options options;
    options.contentDir = content.Folder();
    options.playSeconds = 120;
    options.seed = 4;
    const balance::Run run = balance::Simulate(options);
    ASSERT_EQ(run.error, "");
    const Json doc =
        Json::parse(balance::RunJson(run, Parsed({"Configs/GameConfig.json._levelsUnlockCost[0]=40"})));

    EXPECT_EQ(doc["run"]["strategy"], "active");
    EXPECT_EQ(doc["run"]["seed"], 4);
    EXPECT_EQ(doc["run"]["overrides"][0], "Configs/GameConfig.json._levelsUnlockCost[0]=40");
    ASSERT_EQ(doc["maps"].size(), 1u);
    EXPECT_EQ(doc["maps"][0]["map"], 2);
    EXPECT_EQ(doc["maps"][0]["cost"], 40);
    EXPECT_EQ(doc["maps"][0]["boughtAt"].get<double>(), balance::MapTimes(run).at(0));

    const std::vector<balance::Goal> goals = balance::Goals(run);
    ASSERT_EQ(doc["goals"]["list"].size(), goals.size());
    EXPECT_TRUE(doc["goals"]["apply"].get<bool>());
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const Json& g = doc["goals"]["list"][i];
        EXPECT_EQ(g["what"], goals[i].what);
        EXPECT_EQ(g["met"], goals[i].met);
        EXPECT_EQ(g["measured"], goals[i].measured);
        if (goals[i].figure)
            EXPECT_EQ(g["figure"].get<double>(), *goals[i].figure) << goals[i].what;
        else
            EXPECT_TRUE(g["figure"].is_null()) << goals[i].what;
    }
    EXPECT_EQ(doc["goals"]["list"][3]["id"], "map2");
    EXPECT_EQ(doc["goals"]["list"][3]["figure"], doc["maps"][0]["boughtAt"]);

    EXPECT_EQ(doc["totals"]["maps"], 1);
    EXPECT_EQ(doc["totals"]["earned"], run.earned);
    EXPECT_EQ(doc["final"]["map"], 2);
    EXPECT_EQ(doc["final"]["coins"], run.samples.back().coins);
    const Json& save = doc["final"]["save"];
    EXPECT_EQ(save["level"], 1);
    EXPECT_EQ(save["coins"][1], run.samples.back().coins);
    EXPECT_EQ(save["datas"][1]["SculptureParts"], doc["final"]["parts"]);
}

} // namespace
