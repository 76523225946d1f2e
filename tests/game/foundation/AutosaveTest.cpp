// The game saves as it is played: every purchase, merge and change of map is on disk by the end
// of its frame (written off the frame), and coins coming in are saved every autosaveSeconds.
#include "tests/support/GameSceneTest.h"

#include "engine/core/Automation.h"
#include "engine/files/Files.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/Saves.h"

#include <gmock/gmock.h>

#include <atomic>
#include <sstream>

using namespace testing_support;
using Tovalin::Saves::Saves;

namespace {

std::atomic<int> g_writes = 0;
void CountWrites(engine::Files::WriteStage stage, const std::string&) {
    if (stage == engine::Files::WriteStage::TempWritten)
        ++g_writes;
}

class Autosave : public GameSceneTest {
protected:
    void TearDown() override {
        engine::Files::SetWriteHook(nullptr);
        GameSceneTest::TearDown();
    }

    // A game on the shipped content with money for everything; `seconds` between autosaves.
    void Start(double seconds) {
        const std::string content = CopyContent();
        EditContent(content, "Configs/GameConfig", [&](Json& j) {
            j["_debug"] = true;
            j["_money"] = 1'000'000'000'000'000ull;
            j["autosaveSeconds"] = seconds;
        });
        StartGame(content);
    }
    void Click(const char* name) {
        const auto at = engine::Automation::LocateUi(name);
        ASSERT_TRUE(at) << name << " is not on screen";
        Tap(*at);
    }

    // What the data folder holds once the saves under way have been written.
    struct OnDisk {
        Json prefs;
        std::vector<Json> records;
    };
    OnDisk Disk() {
        engine::PlayerPrefs::WaitForSaves();
        OnDisk disk;
        disk.prefs = Json::parse(engine::Files::ReadAllText(DataDir() + "/prefs.json").value_or("{}"));
        std::istringstream lines(engine::Files::ReadAllText(Saves::FILE_PATH()).value_or(""));
        for (std::string line; std::getline(lines, line);)
            disk.records.push_back(Json::parse(line));
        return disk;
    }
};

TEST_F(Autosave, PurchasesMergesAndMapChangesAreOnDiskAtOnce) {
    Start(1e6); // no saves for coins alone
    ASSERT_FALSE(engine::Files::Exists(Saves::FILE_PATH()));

    Click("BuyParts");
    OnDisk disk = Disk();
    ASSERT_EQ(disk.records.size(), Saves::Datas().size());
    EXPECT_EQ(disk.records[0]["Upgrades"]["Parts"], 2);
    EXPECT_EQ(disk.records[0]["SculptureParts"], Json::array({1}));

    // Parts until a group can merge, then the merge, on disk once it has finished.
    for (int i = 0; i < 20 && !Dump()["sculpture"]["canMerge"].get<bool>(); ++i)
        Click("BuyParts");
    ASSERT_TRUE(Dump()["sculpture"]["canMerge"].get<bool>());
    Click("BuyMerge");
    for (int i = 0; i < 600 && Dump()["sculpture"]["merging"].get<bool>(); ++i)
        Seconds(1.0f / 60.0f);
    ASSERT_FALSE(Dump()["sculpture"]["merging"].get<bool>());
    disk = Disk();
    EXPECT_EQ(disk.records[0]["SculptureParts"], Dump()["sculpture"]["parts"]);
    EXPECT_EQ(disk.records[0]["Upgrades"]["Merge"], 2);

    // The next map: bought, entered and on disk once its sculpture stands.
    for (int i = 0; i < 40 && !Dump()["ui"]["nextMap"]["interactable"].get<bool>(); ++i)
        Click("BuyIncome");
    ASSERT_TRUE(Dump()["ui"]["nextMap"]["interactable"].get<bool>());
    Click("NextMap");
    Seconds(0.1f);
    disk = Disk();
    EXPECT_EQ(disk.prefs["Level"], 1);
    EXPECT_EQ(disk.records[1]["LevelUnlocked"], true);
    EXPECT_EQ(disk.prefs["Coins"], std::to_string(Saves::CoinsList()[0])) << "the price left map 1";
}

TEST_F(Autosave, CoinsComingInAreSavedEveryAutosaveSecondsAndOnlyThen) {
    Start(5.0);
    Click("BuyParts");
    Click("BuyParts");
    const std::string saved = Disk().prefs["Coins"];
    Seconds(4.5f);
    EXPECT_EQ(Disk().prefs["Coins"], saved) << "no save before autosaveSeconds";
    EXPECT_NE(std::to_string(Saves::CoinsList()[0]), saved) << "the parts pay";
    Seconds(0.6f);
    EXPECT_EQ(Disk().prefs["Coins"], std::to_string(Saves::CoinsList()[0])) << "saved at autosaveSeconds";
}

TEST_F(Autosave, NothingIsWrittenWhileNothingChanges) {
    Start(1.0);
    Seconds(1.5f); // the debug start's coins, saved once
    engine::PlayerPrefs::WaitForSaves();
    // No parts: nothing pays, nothing is bought.
    g_writes = 0;
    engine::Files::SetWriteHook(&CountWrites);
    Seconds(5.0f);
    engine::PlayerPrefs::WaitForSaves();
    EXPECT_EQ(g_writes.load(), 0);
}

} // namespace
