// Bad content for the sculpture core, the levels, the effects and the camera rig stops
// start-up with one message naming the file and the field.
#include "tests/content/ContentTest.h"

#include "content/builders/Content.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>

using ::testing::AllOf;
using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

namespace {

// Adds nothing to the base. It inherits the spoilable copy of the content and gives these tests a
// suite name of their own.
class GameContent : public testing_support::ShippedContentTest {};

// The other tests here rest on this one: if the untouched copy did not start, an error in a
// spoiled copy would prove nothing about the spoiled value.
TEST_F(GameContent, TheShippedContentStarts) {
    EXPECT_EQ(ErrorOfStart(), "<no error>");
}

TEST_F(GameContent, SculptureCoreValuesOutsideWhatTheGameCanUseAreNamed) {
    struct Case {
        const char* field;
        std::function<void(Json&)> spoil;
    };
    const Case cases[] = {
        {"_partsCountToMerge", [](Json& j) { j["_partsCountToMerge"] = 1; }},
        {"_partIndexToMergeTo", [](Json& j) { j["_partIndexToMergeTo"] = 3; }},
        {"_partIndexToMergeTo", [](Json& j) { j["_partIndexToMergeTo"] = -1; }},
        {"_cameraZoomOnParts",
         [](Json& j) { j["_cameraZoomOnParts"].erase(j["_cameraZoomOnParts"].size() - 1); }},
        {"_partColorLevels", [](Json& j) { j["_partColorLevels"] = Json::array({"#ffffff"}); }},
        {"_partColorLevels[0]", [](Json& j) { j["_partColorLevels"][0] = "white"; }},
        {"_baseColorLevels", [](Json& j) { j["_baseColorLevels"] = Json::array(); }},
        {"_baseTemplates", [](Json& j) { j["_baseTemplates"] = Json::array(); }},
        {"_baseTemplates[0].pieces[0].shape",
         [](Json& j) { j["_baseTemplates"][0]["pieces"][0]["shape"] = "cone"; }},
        {"_partTemplates[0]", [](Json& j) { j["_partTemplates"][0] = "Sculptures/Nothing"; }},
        {"_maxPartsCount", [](Json& j) { j["_maxPartsCount"] = 0; }},
        // Ten rings merged two at a time reach level 11; the incomes stop at 10.
        {"_maxPartsCount",
         [](Json& j) {
             j["_maxPartsCount"] = 10;
             for (const char* perPosition : {"_ringSizes", "_mergeEffectSizes"})
                 j[perPosition] = Json::array({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
             j["_cameraZoomOnParts"] = Json::array({6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6});
         }},
        {"_maxPartsCount",
         [](Json& j) {
             j["_debugCustomLevel"] = true;
             j["_customLevel"] = 4;
         }},
        {"_pathCurve", [](Json& j) { j.erase("_pathCurve"); }},
        {"_pathCurve[1].time", [](Json& j) { j["_pathCurve"][1]["time"] = -1.0; }},
        {"_data", [](Json& j) { j["_data"] = "Configs/Nothing"; }},
        {"_bottleNeckPartsLevels[0]",
         [](Json& j) {
             j["_debugBottleNeck"] = true;
             j["_bottleNeckPartsLevels"] = Json::array({0});
         }},
    };
    for (const Case& c : cases) {
        Fresh();
        Edit("Sculptures/Rings_0", c.spoil);
        EXPECT_THAT(ErrorOfStart(), AllOf(HasSubstr(File("Sculptures/Rings_0")), HasSubstr(c.field)))
            << c.field;
    }
}

// A size of the ring part that is not above 0 is named by its whole path: "pillar.radius" is
// not the ring's own "radius".
TEST_F(GameContent, RingPartSizesNotAboveZeroAreNamedByTheirWholePath) {
    struct Case {
        const char* field;
        std::function<void(Json&)> spoil;
    };
    // Both zero and negative sizes are tried, as the rule is strictly above 0.
    const Case cases[] = {
        {"radius", [](Json& j) { j["radius"] = 0; }},
        {"pillar.radius", [](Json& j) { j["pillar"]["radius"] = 0; }},
        {"pillar.capRadius", [](Json& j) { j["pillar"]["capRadius"] = -0.5; }},
        {"upgrade.length", [](Json& j) { j["upgrade"]["length"] = 0; }},
        {"broken.mass", [](Json& j) { j["broken"]["mass"] = -1; }},
    };
    for (const Case& c : cases) {
        Fresh();
        Edit("Sculptures/RingsPart", c.spoil);
        // The expected text begins with the word field and an opening quote, so the case "radius"
        // cannot be satisfied by a message about "pillar.radius".
        EXPECT_THAT(ErrorOfStart(),
                    AllOf(HasSubstr(File("Sculptures/RingsPart")),
                          HasSubstr("field \"" + std::string(c.field) + "\": must be above 0")))
            << c.field;
    }
}

// The pillars' sides outside what makes a round post (or a sane mesh) are refused by name.
TEST_F(GameContent, RingPillarSidesOutOfRangeAreNamed) {
    // One count too small to enclose an area, since a polygon needs three sides, and one too
    // large.
    for (const int sides : {2, 65}) {
        Fresh();
        Edit("Sculptures/RingsPart", [sides](Json& j) { j["pillar"]["sides"] = sides; });
        // The message must also repeat the value it met, for example "found 65".
        EXPECT_THAT(ErrorOfStart(), AllOf(HasSubstr(File("Sculptures/RingsPart")), HasSubstr("pillar.sides"),
                                          HasSubstr("found " + std::to_string(sides))))
            << sides;
    }
}

// The looks of the part levels: each entry's values in range, and a table that reaches every
// level the sculptures' parts can climb to (the shipped ones reach 9).
TEST_F(GameContent, PartLevelLooksOutOfRangeOrShortOfTheHighestLevelAreNamed) {
    struct Case {
        const char* file;
        const char* named; // the file whose field is named
        const char* field;
        std::function<void(Json&)> spoil;
    };
    const Case cases[] = {
        {"Sculptures/RingsPart", "Sculptures/RingsPart", "levels", [](Json& j) { j.erase("levels"); }},
        {"Sculptures/RingsPart", "Sculptures/RingsPart", "levels[1].metallic",
         [](Json& j) { j["levels"][1]["metallic"] = 1.5; }},
        {"Sculptures/RingsPart", "Sculptures/RingsPart", "levels[0].girth",
         [](Json& j) { j["levels"][0]["girth"] = 0; }},
        {"Sculptures/RingsPart", "Sculptures/Rings_0", "_maxPartsCount",
         [](Json& j) {
             while (j["levels"].size() > 8)
                 j["levels"].erase(j["levels"].size() - 1);
         }},
        {"Sculptures/MedusaTentacle", "Sculptures/MedusaTentacle", "levels[2].bands",
         [](Json& j) { j["levels"][2]["bands"] = -1; }},
        {"Sculptures/MedusaTentacle", "Sculptures/MedusaTentacle", "levels[3].tipGlow",
         [](Json& j) { j["levels"][3]["tipGlow"] = -0.5; }},
        {"Sculptures/MedusaTentacle", "Sculptures/MedusaTentacle", "rig.tipSegments",
         [](Json& j) { j["rig"]["tipSegments"] = 0; }},
        {"Sculptures/MedusaTentacle", "Sculptures/Medusa_0", "_maxPartsCount",
         [](Json& j) { j["levels"] = Json::array({Json::object()}); }},
    };
    for (const Case& c : cases) {
        Fresh();
        Edit(c.file, c.spoil);
        EXPECT_THAT(ErrorOfStart(), AllOf(HasSubstr(File(c.named)), HasSubstr(c.field)))
            << c.file << " " << c.field;
    }
}

TEST_F(GameContent, LevelsNeedTheirSculptureAndTheGameConfigurationCoversEveryLevel) {
    struct Case {
        std::string path;
        std::string field;
        std::function<void(Json&)> spoil;
    };
    // Each case names the file it edits, and the error must name that same file. When a table in
    // the game configuration is cut to one entry, the blame therefore falls on the configuration
    // and not on the level left uncovered.
    const Case cases[] = {
        {"Levels/Level_1", "sculpture", [](Json& j) { j["sculpture"] = "Sculptures/Nothing"; }},
        {"Levels/Level_1", "background", [](Json& j) { j.erase("background"); }},
        {"Sculptures/Medusa_0", "type", [](Json& j) { j["type"] = "Statue"; }},
        {"Configs/GameConfig", "_levelsCamProperties",
         [](Json& j) { j["_levelsCamProperties"] = Json::array({j["_levelsCamProperties"][0]}); }},
        {"Configs/GameConfig", "_levelsUnlockCost",
         [](Json& j) { j["_levelsUnlockCost"] = Json::array({100}); }},
        {"Configs/Particles", "particlesData[0].particleObj",
         [](Json& j) { j["particlesData"][0]["particleObj"] = "Effects/Nothing"; }},
        {"Configs/Particles", "particlesData[0].particleName",
         [](Json& j) { j["particlesData"][0]["particleName"] = "Sparkles"; }},
        {"Effects/RingsBaseUpgrade", "systems[0].shape.shapeType",
         [](Json& j) { j["systems"][0]["shape"]["shapeType"] = "Star"; }},
        {"Configs/CameraRig", "orbit.maxDistance", [](Json& j) { j["orbit"]["maxDistance"] = 1.0; }},
        {"Configs/CameraRig", "_horizontalFoV", [](Json& j) { j["_horizontalFoV"] = 200.0; }},
        {"Configs/GameConfig", "_level",
         [](Json& j) {
             // The start level is set together with the debug switch, so it is judged with debug
             // mode on.
             j["_debug"] = true;
             j["_level"] = 99; // past any shipped level
         }},
    };
    for (const Case& c : cases) {
        Fresh();
        Edit(c.path, c.spoil);
        EXPECT_THAT(ErrorOfStart(), AllOf(HasSubstr(File(c.path)), HasSubstr(c.field)))
            << c.path << " " << c.field;
    }
}

TEST_F(GameContent, AFolderWithFewerLevelsStartsAfterOneWithMore) {
    // The level count checked is the folder's own, not every level an earlier folder registered.
    ASSERT_EQ(testing_support::ContentErrorOf([] { content::RegisterAll(SCULPTURE_SOURCE_CONTENT_DIR); }),
              "<no error>");
    for (int i = 2; std::filesystem::remove(File("Levels/Level_" + std::to_string(i))); ++i) {
    }
    Edit("Configs/GameConfig", [](Json& j) { j["_levelsUnlockCost"] = Json::array({100, 200}); });
    EXPECT_EQ(ErrorOfStart(), "<no error>");
}

// The other levels stay in place, so having some levels is not enough: the first one is required,
// and the error gives the path where it was expected. No renewal is needed, since the fixture
// makes a new copy before each test.
TEST_F(GameContent, WithoutAFirstLevelTheGameDoesNotStart) {
    std::filesystem::remove(File("Levels/Level_0"));
    EXPECT_THAT(ErrorOfStart(), AllOf(HasSubstr(File("Levels/Level_0")), HasSubstr("missing")));
}

} // namespace
