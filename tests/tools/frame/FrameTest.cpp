#include "tools/frame/Masks.h"
#include "tools/frame/Measure.h"
#include "tools/frame/Snapshots.h"
#include "tools/frame/Tool.h"

#include "tests/support/ContentFiles.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using engine::Vector2;

// --- the masks ---

TEST(MasksTest, ASculptureTriangleFillsItsAreaAndBounds) {
    frame::Masks masks(200, 100);
    // Wound either way, a triangle fills the pixels whose centres it holds.
    masks.FillSculpture({10, 10}, {110, 10}, {10, 90});
    masks.FillSculpture({150, 20}, {150, 60}, {190, 20});
    // The rest of the sculpture stretches its bounds and counts for nothing else.
    masks.FillSculpture({150, 95}, {160, 95}, {150, 99}, false);
    const frame::FrameFigures f = masks.Figures();
    EXPECT_NEAR(static_cast<double>(f.silhouette), 100 * 80 / 2 + 40 * 40 / 2, 150);
    EXPECT_EQ(f.visible, f.silhouette);
    EXPECT_EQ(f.bounds.left, 10);
    EXPECT_EQ(f.bounds.top, 10);
    EXPECT_EQ(f.bounds.right, 190);
    EXPECT_EQ(f.bounds.bottom, 99);
    EXPECT_EQ(f.Cover(), 0.0);

    // Past the screen's sides the mask ends; how far the sculpture reaches is kept.
    masks.FillSculpture({-30, 40}, {60, 40}, {-30, 80});
    masks.FillSculpture({190, 40}, {215.5f, 40}, {190, 80});
    const frame::FrameFigures past = masks.Figures();
    EXPECT_EQ(past.bounds.left, 0);
    EXPECT_EQ(past.bounds.right, 200);
    EXPECT_EQ(past.reach.left, -30);
    EXPECT_EQ(past.reach.right, 215.5f);
    EXPECT_EQ(past.reach.top, 10);
    EXPECT_EQ(past.reach.bottom, 99);
}

TEST(MasksTest, LabelsCoverByTheirOpacityAndTheInterfaceHides) {
    frame::Masks masks(100, 100);
    masks.FillSculpture({0, 0}, {100, 0}, {100, 100});
    masks.FillSculpture({0, 0}, {100, 100}, {0, 100});
    ASSERT_EQ(masks.Figures().silhouette, 100 * 100);

    // Two half-opaque labels over the same quarter hide three quarters of it.
    const Vector2 quarter[4] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
    masks.FillLabel(quarter, 0.5f);
    masks.FillLabel(quarter, 0.5f);
    EXPECT_NEAR(masks.Figures().Cover(), 0.25 * 0.75, 1e-6);

    // The card over the lower half: what is under it is not seen, labels or not.
    const Vector2 card[4] = {{0, 50}, {100, 50}, {100, 100}, {0, 100}};
    masks.FillInterface(card);
    const frame::FrameFigures f = masks.Figures();
    EXPECT_EQ(f.visible, 100 * 50);
    EXPECT_NEAR(f.Cover(), 0.5 * 0.75, 1e-6);
    EXPECT_EQ(f.bounds.bottom, 100) << "the silhouette's bounds are the sculpture's own";
}

TEST(MasksTest, LabelsBuryOneAnotherAndStandOverTheInterfaceAroundTheBand) {
    frame::Masks masks(100, 100);
    masks.SetBand(20, 80);
    // One label: a chip with a glyph on it is not a label over a label.
    const Vector2 chip[4] = {{10, 30}, {50, 30}, {50, 50}, {10, 50}};
    const Vector2 glyph[4] = {{20, 35}, {30, 35}, {30, 45}, {20, 45}};
    masks.FillLabel(chip, 1.0f, 0);
    masks.FillLabel(glyph, 1.0f, 0);
    EXPECT_EQ(masks.Figures().LabelsOverLabels(), 0.0);
    // A second, half-opaque chip over the right half of the first buries half of it by half.
    const Vector2 second[4] = {{30, 30}, {70, 30}, {70, 50}, {30, 50}};
    masks.FillLabel(second, 0.5f, 1);
    frame::FrameFigures f = masks.Figures();
    EXPECT_NEAR(f.topLabel, 40 * 20 + 20 * 20 * 0.5, 1e-3);
    EXPECT_NEAR(f.LabelsOverLabels(), 20 * 20 * 0.5 / f.topLabel, 1e-6);
    // Drawn the other way round, the figure is the same.
    frame::Masks swapped(100, 100);
    swapped.FillLabel(second, 0.5f, 0);
    swapped.FillLabel(chip, 1.0f, 1);
    EXPECT_NEAR(swapped.Figures().LabelsOverLabels(), f.LabelsOverLabels(), 1e-6);
    EXPECT_EQ(f.LabelsOverInterface(), 0.0);

    // The counter above the band: a label reaching into it is over the interface by its share;
    // a map button inside the band does not count.
    const Vector2 counter[4] = {{0, 0}, {100, 0}, {100, 20}, {0, 20}};
    const Vector2 button[4] = {{80, 40}, {100, 40}, {100, 60}, {80, 60}};
    const Vector2 rising[4] = {{0, 10}, {20, 10}, {20, 30}, {0, 30}};
    const Vector2 beside[4] = {{85, 45}, {95, 45}, {95, 55}, {85, 55}};
    masks.FillInterface(counter);
    masks.FillInterface(button);
    masks.FillLabel(rising, 1.0f, 2);
    masks.FillLabel(beside, 1.0f, 3);
    f = masks.Figures();
    EXPECT_NEAR(f.LabelsOverInterface(), 20 * 10 / f.labels, 1e-6);
}

// --- runs of the game ---

class FrameToolTest : public testing_support::EngineTest {
protected:
    // A save on the first map with a grown sculpture, for a returning player.
    std::string Save(const std::vector<int>& parts, int income) {
        const std::string folder = TempDir() + "/save";
        fs::create_directories(folder);
        nlohmann::json prefs = {
            {"GDPR", 1}, {"GameStarted", 1}, {"Level", 0}, {"TutorStep", 3}, {"Coins", "0"}};
        std::ofstream(folder + "/prefs.json") << prefs.dump();
        nlohmann::json record = {
            {"SculptureParts", parts},
            {"Upgrades", {{"Parts", parts.size() + 1}, {"Income", income}, {"Merge", 1}}},
            {"LevelUnlocked", true}};
        std::ofstream(folder + "/data") << record.dump() << '\n';
        return folder;
    }
};

TEST_F(FrameToolTest, AMeasuredRunSeesTheSculptureInTheBandAndItsLabels) {
    frame::MeasureOptions options;
    options.save = Save({3, 2, 2, 1, 1, 1}, 5);
    options.width = 270;
    options.height = 480;
    options.settleSeconds = 1;
    options.seconds = 4;
    options.every = 2;
    options.masksPng = TempDir() + "/masks.png";
    const frame::Measurement m = frame::Measure(options);
    ASSERT_EQ(m.error, "");
    EXPECT_GT(m.frames, 100);
    // The band lies between the counters at the top and the cards at the bottom.
    EXPECT_GT(m.band.top, 0);
    EXPECT_LT(m.band.bottom, 480);
    EXPECT_GT(m.band.height(), 100);
    EXPECT_GT(m.minFill, 0.1);
    EXPECT_GE(m.fill, m.minFill) << "the room it takes holds every frame's";
    EXPECT_GT(m.maxCover, 0.0) << "rings paying every cycle show labels over the sculpture";
    EXPECT_LE(m.meanCover, m.maxCover);
    EXPECT_LE(m.maxCover, 1.0);
    EXPECT_GT(m.labelFrames, 0);
    EXPECT_LE(m.meanBuried, m.maxBuried);
    EXPECT_LE(m.maxBuried, 1.0);
    EXPECT_LE(m.maxOverInterface, 1.0);
    EXPECT_TRUE(fs::file_size(options.masksPng) > 0);

    // The save itself is left as it was.
    std::ifstream data(options.save + "/data");
    std::string line;
    std::getline(data, line);
    EXPECT_EQ(nlohmann::json::parse(line)["Upgrades"]["Income"], 5);
}

TEST_F(FrameToolTest, ASculptureWiderThanTheScreenStandsOutsideTheBand) {
    // One ring wider than a 9:20 screen, though low enough for its band.
    const std::string content = TempDir() + "/content";
    testing_support::CopyShippedContent(content);
    testing_support::EditContentFile(content, "Sculptures/Rings_0", [](nlohmann::ordered_json& j) {
        j["_ringSizes"][0] = 3.6;
        j["_cameraZoomOnParts"] = std::vector<double>(j["_cameraZoomOnParts"].size(), 8.0);
    });
    frame::MeasureOptions options;
    options.save = Save({1}, 1);
    options.contentDir = content;
    options.width = 216;
    options.height = 480;
    options.settleSeconds = 1;
    options.seconds = 2;
    const frame::Measurement m = frame::Measure(options);
    ASSERT_EQ(m.error, "");
    EXPECT_LE(std::abs(m.offset) + m.fill / 2, 0.5) << "it stands within the band's height";
    EXPECT_GT(m.overflow, 10) << "the ring's sides are off the screen";
}

TEST_F(FrameToolTest, ASaveIsTakenWhenEachNextMapBecomesAffordable) {
    // Two maps, the second for sale from the first income on.
    const std::string content = TempDir() + "/content";
    testing_support::CopyShippedContent(content);
    for (int level = 2; fs::exists(content + "/Levels/Level_" + std::to_string(level) + ".json"); ++level)
        fs::remove(content + "/Levels/Level_" + std::to_string(level) + ".json");
    testing_support::EditContentFile(content, "Configs/GameConfig", [](nlohmann::ordered_json& j) {
        j["_levelsUnlockCost"] = {30, 30};
        j["_incomeLevelForNextMap"] = 0;
    });

    frame::SnapshotOptions options;
    options.folder = TempDir() + "/saves";
    options.contentDir = content;
    options.mostSeconds = 600;
    std::string error;
    const auto made = frame::MakeSnapshots(options, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].level, 0);
    EXPECT_EQ(made[1].level, 1);
    EXPECT_GT(made[1].playSeconds, made[0].playSeconds);
    EXPECT_FALSE(fs::exists(options.folder + "/play")) << "the bot's own data folder is removed";

    const auto read = frame::ReadSnapshots(options.folder, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].parts, made[i].parts);
        EXPECT_EQ(read[i].incomeLevel, made[i].incomeLevel);
        EXPECT_EQ(read[i].playSeconds, made[i].playSeconds);
    }
    // The first map's save holds the price of the next one.
    std::ifstream prefs(read[0].folder + "/prefs.json");
    EXPECT_GE(std::stoull(nlohmann::json::parse(prefs)["Coins"].get<std::string>()), 30u);
    // Saves are never made over saves.
    frame::MakeSnapshots(options, error);
    EXPECT_NE(error.find("already holds saves"), std::string::npos) << error;
}

TEST(FrameToolArgumentsTest, BadOptionsAreRefusedBeforeAnythingRuns) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--maps", "0"}, "--maps: expected map numbers"},
        {{"--maps", "1,x"}, "--maps: expected map numbers"},
        {{"--only", "both"}, "--only: expected labels or framing"},
        {{"--label-sizes", "1080"}, "--label-sizes: expected screen sizes"},
        {{"--framing-sizes", "1080x2400,5x5"}, "--framing-sizes: expected screen sizes"},
        {{"--seconds", "-1"}, "--seconds: expected seconds"},
        {{"--every", "0"}, "--every: expected a whole number"},
        {{"--saves"}, "--saves needs a value"},
        {{"--fast"}, "unknown option \"--fast\""},
    };
    for (const auto& [args, message] : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(frame::RunTool(args, out, err), 2) << args[0];
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

} // namespace
