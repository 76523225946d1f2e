// Power cuts at every moment of a save, of a first launch and of a repair, in the model where
// only what was synced survives: the next start finds the old state or the new one, whole.
#include "tests/reliability/PowerCutDisk.h"
#include "tests/reliability/SaveFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using Tovalin::Saves::Saves;

namespace reliability {
namespace {

namespace fs = std::filesystem;
using State = std::pair<std::uint64_t, std::vector<int>>;

class PowerCut : public SaveFixture {
protected:
    // What a start on `folder` loads: level 0's coins and parts.
    State StartOn(const std::string& folder) {
        Engine::Reset();
        PlayerPrefs::Clear();
        Application::persistentDataPath = folder;
        Application::isPlaying = true;
        PlayerPrefs::Load();
        Scene({});
        return {Saves::CoinsList()[0], Saves::Datas()[0].SculptureParts};
    }
    // The folders a cut at each moment of `disk` leaves, of both kinds: names kept only once
    // synced, and every name made kept. The last is a cut after the last moment, names synced.
    std::vector<std::string> Cuts(PowerCutDisk& disk) {
        std::vector<std::string> cuts;
        for (const bool namesKept : {true, false})
            for (int k = 0; k <= disk.moments(); ++k) {
                cuts.push_back(TempDir() + "/cut" + std::to_string(k) + (namesKept ? "-named" : ""));
                disk.At(k, cuts.back(), namesKept);
            }
        return cuts;
    }
};

TEST_F(PowerCut, ACutAtAnyMomentOfASaveLeavesTheOldPairOrTheNew) {
    const std::string home = TempDir() + "/home";
    Application::persistentDataPath = home + "/game";
    Scene({1});
    Saves::CoinsList()[0] = 100;
    ASSERT_TRUE(Saves::Save());
    std::vector<std::string> cuts;
    {
        PowerCutDisk disk(home);
        FindObjectOfType<HeldSculpture>()->Hold({1});
        Saves::CoinsList()[0] = 40;
        ASSERT_TRUE(Saves::Save());
        cuts = Cuts(disk);
    }
    const State oldPair{100, {1}}, newPair{40, {1, 1}};
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        SCOPED_TRACE(cuts[k]);
        const State found = StartOn(cuts[k] + "/game");
        EXPECT_TRUE(found == oldPair || found == newPair) << found.first;
        if (k + 1 == cuts.size()) {
            EXPECT_EQ(found, newPair) << "a save that returned is on disk for good";
        }
    }
}

// The data folder made by the first launch is a name in its parent, lost to a cut unless its
// parent was synced.
TEST_F(PowerCut, AFirstLaunchsFolderSurvivesACutAfterItsFirstSave) {
    const std::string home = TempDir() + "/home";
    fs::create_directories(home);
    std::vector<std::string> cuts;
    {
        PowerCutDisk disk(home);
        Application::persistentDataPath = home + "/Tovalin/SculptureIdle";
        Scene({1});
        Saves::CoinsList()[0] = 7;
        ASSERT_TRUE(Saves::Save());
        cuts = Cuts(disk);
    }
    const State fresh{0, {}}, saved{7, {1}};
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        SCOPED_TRACE(cuts[k]);
        const State found = StartOn(cuts[k] + "/Tovalin/SculptureIdle");
        EXPECT_TRUE(found == fresh || found == saved) << found.first;
        if (k + 1 == cuts.size()) {
            EXPECT_EQ(found, saved);
        }
    }
}

// A damaged file is repaired at the start: at every moment of the repair the good lines are
// on disk, in the file or in its copy beside it.
TEST_F(PowerCut, ACutDuringARepairKeepsTheGoodLines) {
    const std::string home = TempDir() + "/home";
    fs::create_directories(home);
    std::ofstream(home + "/data")
        << R"({"SculptureParts":[2,3],"Upgrades":{"Parts":3,"Income":1,"Merge":1},"LevelUnlocked":true})"
        << "\n{\"SculptureParts\":[\n";
    std::vector<std::string> cuts;
    {
        PowerCutDisk disk(home);
        StartOn(home);
        ASSERT_TRUE(Files::Exists(home + "/data.corrupt"));
        cuts = Cuts(disk);
    }
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        SCOPED_TRACE(cuts[k]);
        EXPECT_EQ(StartOn(cuts[k]).second, (std::vector<int>{2, 3}));
    }
}

} // namespace
} // namespace reliability
