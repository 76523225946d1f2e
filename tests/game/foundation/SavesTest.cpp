#include "tests/support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/files/Files.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/economy/LevelsManager.h"
#include "game/foundation/GameStatusHelper.h"
#include "game/foundation/Saves.h"
#include "game/sculptures/SculptureCore.h"
#include "game/sculptures/SculpturePart.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Tovalin::Saves::DataPreset;
using Tovalin::Saves::GameStatusHelper;
using Tovalin::Saves::Saves;
using Tovalin::Saves::UpgradesPreset;

namespace {

// Fills the sculpture's own members directly, so a test can state the part levels without buying
// or merging anything.
struct TestSculpture : SculptureCore {
    // A sculpture of a started scene, holding parts of these levels.
    void Hold(std::initializer_list<int> levels) {
        // This is set for an empty list too, so a sculpture without parts can still be saved.
        partsRebuilt_ = true;
        for (int level : levels) {
            auto* part = GameObject::Create("part", transform())->AddComponent<SculpturePart>();
            part->Level = level;
            _parts.emplace_back(part);
        }
    }
};

// These are compared with the file byte for byte, so the member order and the lack of spaces
// matter. The two differ in one value: level 0 starts unlocked and later levels do not.
constexpr const char* kDefault0 =
    R"({"SculptureParts":[],"Upgrades":{"Parts":1,"Income":1,"Merge":1},"LevelUnlocked":true})";
constexpr const char* kDefault1 =
    R"({"SculptureParts":[],"Upgrades":{"Parts":1,"Income":1,"Merge":1},"LevelUnlocked":false})";

class SaveStore : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both settings must be in place before the first use of Saves, which loads from this path
        // and reads nothing while isPlaying is false.
        Application::persistentDataPath = TempDir();
        Application::isPlaying = true;
    }
    void TearDown() override {
        // The base teardown runs while isPlaying is still true; the flag is lowered only
        // afterwards.
        EngineTest::TearDown();
        Application::isPlaying = false;
    }

    // The scene as the game scene has it when the store first loads: a levels manager, and a
    // sculpture whenever a save is to record something.
    LevelsManager* Levels(int count) {
        auto* manager = GameObject::Create("LevelsManager")->AddComponent<LevelsManager>();
        // The templates are empty because the store needs only the number of levels.
        for (int i = 0; i < count; ++i)
            manager->_levels.push_back(
                Templates::Register("Test/Level_" + std::to_string(i), [](GameObject&) {}));
        return manager;
    }
    TestSculpture* Sculpture(std::initializer_list<int> parts = {}) {
        auto* sculpture = GameObject::Create("Sculpture")->AddComponent<TestSculpture>();
        sculpture->Hold(parts);
        return sculpture;
    }
    // A new run: the old scene is torn down, storage is read again from disk.
    void Restart() {
        // Clear drops preferences that were set but never saved, so Load brings back just what
        // reached the disk. The log is emptied so that warning counts belong to the new run.
        Engine::Reset();
        PlayerPrefs::Clear();
        PlayerPrefs::Load();
        log.clear();
    }
    // The marker keeps a file that does not exist apart from an empty one.
    std::string Read(const std::string& path) { return Files::ReadAllText(path).value_or("<missing>"); }
    nlohmann::json PrefsOnDisk() {
        // With the last argument false, malformed text gives a discarded value instead of an
        // exception.
        return nlohmann::json::parse(Read(PlayerPrefs::FilePath()), nullptr, false);
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    void WriteData(const std::string& text) { ASSERT_TRUE(Files::WriteAllText(Saves::FILE_PATH(), text)); }
};

TEST_F(SaveStore, FirstRunStartsFromDefaultsSizedByTheLevelList) {
    Levels(3);
    // This first read loads the store, so the level list has to exist before it. Loading also
    // creates the helper object checked further down.
    EXPECT_EQ(Saves::Level(), 0);
    EXPECT_FALSE(Saves::GameStarted());
    EXPECT_TRUE(Saves::SoundEnabled());
    EXPECT_TRUE(Saves::VibroEnabled());
    EXPECT_EQ(Saves::TutorStep(), 1);
    EXPECT_EQ(Saves::QuenbyEventsLevelCounter(), 1);
    EXPECT_EQ(Saves::LevelsCount(), 3);
    EXPECT_THAT(Saves::Datas(), ElementsAre(DataPreset(0), DataPreset(1), DataPreset(2)));
    EXPECT_TRUE(Saves::Datas()[0].LevelUnlocked);
    EXPECT_FALSE(Saves::Datas()[1].LevelUnlocked);
    EXPECT_THAT(Saves::CoinsList(), ElementsAre(0u, 0u, 0u));
    EXPECT_FALSE(Files::Exists(Saves::FILE_PATH())) << "nothing is written before the first save";
    EXPECT_EQ(WarningCount(), 0);

    EXPECT_TRUE(GameStatusHelper::Created());
    auto* helper = FindObjectOfType<GameStatusHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->gameObject()->name, "[Pellix/Saves.Helper]");
    EXPECT_TRUE(helper->gameObject()->isDontDestroyOnLoad());
    // A second Create must keep the existing helper, since two of them would save twice on each
    // pause or quit.
    GameStatusHelper::Create();
    EXPECT_EQ(FindObjectsOfType<GameStatusHelper>().size(), 1u);
}

TEST_F(SaveStore, WithoutALevelsManagerTwoLevelsAreAssumed) {
    EXPECT_EQ(Saves::LevelsCount(), 2);
    EXPECT_EQ(Saves::Datas().size(), 2u);
    EXPECT_EQ(Saves::CoinsList().size(), 2u);
}

TEST_F(SaveStore, OutsideThePlayingGameNothingIsReadAndNoHelperIsMade) {
    Application::isPlaying = false;
    // Stored values that differ from the defaults would show if the preferences were read. The
    // three levels are ignored as well: the count stays at the assumed two.
    PlayerPrefs::SetInt("Level", 1);
    PlayerPrefs::SetInt("TutorStep", 7);
    Levels(3);
    EXPECT_EQ(Saves::LevelsCount(), 2);
    EXPECT_EQ(Saves::Level(), 0);
    EXPECT_NE(Saves::TutorStep(), 7);
    EXPECT_TRUE(Saves::Datas().empty());
    EXPECT_FALSE(GameStatusHelper::Created());
}

TEST_F(SaveStore, SaveOfTwoLevelsWritesExactlyTwoLinesAndEveryKey) {
    Levels(2);
    Sculpture({1, 1, 2});
    Saves::CoinsList() = {150, 7};
    Saves::TutorStep() = 3;
    Saves::SoundEnabled() = false;
    Saves::QuenbyEventsLevelCounter() = 4;
    ASSERT_TRUE(Saves::Save());

    EXPECT_EQ(
        Read(Saves::FILE_PATH()),
        std::string(
            R"({"SculptureParts":[1,1,2],"Upgrades":{"Parts":1,"Income":1,"Merge":1},"LevelUnlocked":true})") +
            "\n" + kDefault1 + "\n");
    EXPECT_TRUE(LogContains("1, 1, 2"));
    // The preference store is flushed by the same save.
    const auto prefs = PrefsOnDisk();
    EXPECT_EQ(prefs["Level"], 0);
    // No test code sets this value; the save itself marks the game as started.
    EXPECT_EQ(prefs["GameStarted"], 1);
    EXPECT_EQ(prefs["TutorStep"], 3);
    EXPECT_EQ(prefs["SoundEnabled"], 0);
    EXPECT_EQ(prefs["VibroEnabled"], 1);
    EXPECT_EQ(prefs["QuenbyEventsLevelCounter"], 4);
    // Coins are stored as text because an amount can take the full unsigned 64-bit range, which an
    // int entry cannot hold. The key of level 0 has no number; later levels append theirs.
    EXPECT_EQ(prefs["Coins"], "150");
    EXPECT_EQ(prefs["Coins1"], "7");
    EXPECT_FALSE(prefs.contains("Coins2"));
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
}

TEST_F(SaveStore, BothFilesAreReplacedAtomically) {
    // Static storage lets the lambda use the list without capturing it. It outlives the test body,
    // so it is cleared before use in case the test is repeated in one process.
    static std::vector<std::string> staged;
    staged.clear();
    Files::SetWriteHook([](Files::WriteStage stage, const std::string& path) {
        if (stage == Files::WriteStage::TempWritten)
            staged.push_back(path);
    });
    Levels(2);
    Sculpture({1});
    // The result is kept and the hook removed before the assertion, because a failing ASSERT would
    // leave the test with the hook still installed.
    const bool saved = Saves::Save();
    Files::SetWriteHook(nullptr);
    ASSERT_TRUE(saved);
    EXPECT_THAT(staged, ::testing::UnorderedElementsAre(Saves::FILE_PATH(), PlayerPrefs::FilePath()));
}

// A refused save must leave no trace: neither file is written, and the preference store in memory
// gets no new keys that a later flush could write out.
TEST_F(SaveStore, NoSculptureNoSave) {
    Levels(2);
    Saves::CoinsList()[0] = 99;
    EXPECT_FALSE(Saves::Save());
    EXPECT_FALSE(Files::Exists(Saves::FILE_PATH()));
    EXPECT_FALSE(Files::Exists(PlayerPrefs::FilePath()));
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("GameStarted"));
}

TEST_F(SaveStore, ALaterRunReadsBackWhatWasSaved) {
    Levels(2);
    Sculpture({2, 3});
    // Level 1 is current, so the sculpture's parts 2 and 3 belong to record 1, and record 0 must
    // come back as its default.
    Saves::Level() = 1;
    // The largest amount checks that coins survive the trip through text without passing through a
    // signed or floating-point type.
    Saves::CoinsList() = {5, std::numeric_limits<std::uint64_t>::max()};
    DataPreset record = Saves::Data();
    record.Upgrades = UpgradesPreset(4, 2, 3);
    record.LevelUnlocked = true;
    Saves::Data(record);
    Saves::VibroEnabled() = false;
    ASSERT_TRUE(Saves::Save());

    Restart();
    Levels(2);
    EXPECT_TRUE(Saves::GameStarted());
    EXPECT_EQ(Saves::Level(), 1);
    EXPECT_FALSE(Saves::VibroEnabled());
    EXPECT_THAT(Saves::CoinsList(), ElementsAre(5u, std::numeric_limits<std::uint64_t>::max()));
    EXPECT_EQ(Saves::CoinsOnLevel(), std::numeric_limits<std::uint64_t>::max());
    ASSERT_EQ(Saves::Datas().size(), 2u);
    EXPECT_EQ(Saves::Datas()[0], DataPreset(0));
    EXPECT_THAT(Saves::Data().SculptureParts, ElementsAre(2, 3));
    EXPECT_EQ(Saves::Data().Upgrades, UpgradesPreset(4, 2, 3));
    EXPECT_TRUE(Saves::Data().LevelUnlocked);
    EXPECT_EQ(WarningCount(), 0);
}

TEST_F(SaveStore, GameStartedIsStoredByAnySave) {
    Levels(2);
    Sculpture();
    ASSERT_TRUE(Saves::Save());
    Restart();
    EXPECT_TRUE(Saves::GameStarted());
}

TEST_F(SaveStore, OnlyAStoredOneSwitchesSoundAndHapticsOn) {
    for (int stored : {1, 0, 2, -1}) {
        SCOPED_TRACE(stored);
        // Unload makes the next read load again. The preferences stay in memory, so the values set
        // below are what it finds.
        Saves::Unload();
        PlayerPrefs::SetInt("SoundEnabled", stored);
        PlayerPrefs::SetInt("VibroEnabled", stored);
        PlayerPrefs::SetInt("GameStarted", stored);
        // The stored number is compared with 1 and not just tested for being nonzero, so 2 and -1
        // mean off.
        EXPECT_EQ(Saves::SoundEnabled(), stored == 1);
        EXPECT_EQ(Saves::VibroEnabled(), stored == 1);
        EXPECT_EQ(Saves::GameStarted(), stored == 1);
    }
}

// Every level that can become current keeps its coins, not only the first two.
TEST_F(SaveStore, WithTheFilePresentEveryLevelKeepsItsCoins) {
    Levels(4);
    Sculpture({1});
    Saves::CoinsList() = {10, 20, 30, 40};
    Saves::Datas()[3].LevelUnlocked = true;
    Saves::Level() = 3;
    ASSERT_TRUE(Saves::Save());

    Restart();
    Levels(4);
    EXPECT_EQ(Saves::LevelsCount(), 4);
    EXPECT_EQ(Saves::Level(), 3);
    EXPECT_THAT(Saves::CoinsList(), ElementsAre(10u, 20u, 30u, 40u));
    EXPECT_EQ(Saves::CoinsOnLevel(), 40u);

    // The file's records count too when the level list is shorter.
    Restart();
    Levels(1);
    EXPECT_EQ(Saves::LevelsCount(), 4);
    EXPECT_EQ(Saves::Datas().size(), 4u);
    EXPECT_THAT(Saves::CoinsList(), ElementsAre(10u, 20u, 30u, 40u));
}

TEST_F(SaveStore, AShortFileIsPaddedWithDefaultRecords) {
    // The file holds one record for three levels. The two absent ones get their defaults without a
    // warning, unlike lines that are present but unreadable.
    WriteData(
        std::string(
            R"({"SculptureParts":[3],"Upgrades":{"Parts":2,"Income":1,"Merge":1},"LevelUnlocked":true})") +
        "\n");
    Levels(3);
    ASSERT_EQ(Saves::Datas().size(), 3u);
    EXPECT_THAT(Saves::Datas()[0].SculptureParts, ElementsAre(3));
    EXPECT_EQ(Saves::Datas()[1], DataPreset(1));
    EXPECT_EQ(Saves::Datas()[2], DataPreset(2));
    EXPECT_EQ(Saves::CoinsList().size(), 3u);
    EXPECT_EQ(WarningCount(), 0) << "a short file is not damage";
}

TEST_F(SaveStore, MembersAreReadByNameAndAbsentOnesKeepTheDefault) {
    // The members come in another order, one upgrade is given out of three, and an unknown member
    // is present. None of this counts as damage: Parts and Income keep 1 and Extra is ignored.
    WriteData(std::string(kDefault0) + "\n" + R"({"LevelUnlocked":true,"Upgrades":{"Merge":3},"Extra":[1]})" +
              "\n");
    Levels(2);
    DataPreset expected(1);
    expected.LevelUnlocked = true;
    expected.Upgrades.Merge = 3;
    EXPECT_EQ(Saves::Datas()[1], expected);
    EXPECT_EQ(WarningCount(), 0);
}

TEST_F(SaveStore, ADamagedLineGivesItsLevelTheDefaultAndTheFileIsKeptAside) {
    const std::string good2 =
        R"({"SculptureParts":[2,2],"Upgrades":{"Parts":3,"Income":2,"Merge":1},"LevelUnlocked":true})";
    // A single bad member discards its whole record. 4294967296 is 2 to the 32nd and would wrap to
    // 0 in a 32-bit int. 2147483647 fits, but one more upgrade would overflow it. The empty line
    // counts as a damaged record and is not skipped, otherwise the third record would slide down
    // to level 1.
    const std::vector<std::pair<std::string, std::string>> damage = {
        {"not JSON", R"({"SculptureParts":[1,)"},
        {"empty line", ""},
        {"not an object", "[1,2,3]"},
        {"parts not an array", R"({"SculptureParts":"1,2"})"},
        {"a part level as text", R"({"SculptureParts":[1,"2"]})"},
        {"a part level of 0", R"({"SculptureParts":[0]})"},
        {"a fractional level", R"({"Upgrades":{"Parts":1.5}})"},
        {"upgrades not an object", R"({"Upgrades":3})"},
        {"an upgrade level too large", R"({"Upgrades":{"Income":4294967296}})"},
        {"an upgrade level with no room to rise", R"({"Upgrades":{"Parts":2147483647}})"},
        {"a part level no merge could reach", R"({"SculptureParts":[1,2147483647]})"},
        {"unlocked as a number", R"({"LevelUnlocked":1})"},
    };
    for (const auto& [what, line] : damage) {
        SCOPED_TRACE(what);
        Restart();
        // The copy kept for the previous case is removed, so the one read below can only come from
        // this case.
        Files::Delete(Saves::FILE_PATH() + ".corrupt");
        // The damaged line sits between two good ones, which shows that the records before and
        // after it keep their own levels.
        const std::string original = std::string(kDefault0) + "\n" + line + "\n" + good2 + "\n";
        WriteData(original);
        Levels(3);
        ASSERT_EQ(Saves::Datas().size(), 3u);
        EXPECT_EQ(Saves::Datas()[1], DataPreset(1));
        EXPECT_THAT(Saves::Datas()[2].SculptureParts, ElementsAre(2, 2));
        EXPECT_EQ(Saves::Datas()[2].Upgrades, UpgradesPreset(3, 2, 1));
        EXPECT_TRUE(LogContains("Line 2 of " + Saves::FILE_PATH()));
        EXPECT_EQ(Read(Saves::FILE_PATH() + ".corrupt"), original);
        // The good records are on disk again at once, whatever happens before the next save.
        EXPECT_EQ(Read(Saves::FILE_PATH()), std::string(kDefault0) + "\n" + kDefault1 + "\n" + good2 + "\n");
    }
}

TEST_F(SaveStore, CoinsThatAreNotAWholeNumberLoadAsZeroWithAWarning) {
    // Only plain digits are accepted, so signs, spaces, fractions and trailing letters all fail.
    // The last text is 2 to the 64th, one more than the largest amount, and must not wrap to 0
    // unnoticed or stop at the maximum.
    const std::vector<std::string> bad = {"-5", "12abc", "", " 7", "+7", "1.5", "18446744073709551616"};
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        Saves::Unload();
        log.clear();
        PlayerPrefs::SetString("Coins", "3");
        PlayerPrefs::SetString("Coins1", text);
        EXPECT_THAT(Saves::CoinsList(), ElementsAre(3u, 0u));
        EXPECT_EQ(WarningCount(), 1);
        EXPECT_TRUE(LogContains("Coins1"));
    }
    Saves::Unload();
    log.clear();
    // The int replaces the text entry under the same key. 12 would be a sensible amount, but an
    // entry of the wrong kind still loads as 0.
    PlayerPrefs::SetInt("Coins1", 12); // the wrong kind of entry
    EXPECT_THAT(Saves::CoinsList(), ElementsAre(3u, 0u));
    EXPECT_TRUE(LogContains("Coins1"));
}

TEST_F(SaveStore, AStoreWithEntriesTheGameCannotReadIsKeptAsideAndWrittenAsRead) {
    const std::string original = R"({"GDPR":1,"Level":"two","GameStarted":1,"SoundEnabled":"1",)"
                                 R"("TutorStep":2.5,"Coins":12345,"Coins1":"7"})";
    ASSERT_TRUE(Files::WriteAllText(PlayerPrefs::FilePath(), original));
    Restart();
    Levels(2);
    EXPECT_EQ(Saves::Level(), 0);
    EXPECT_TRUE(Saves::GameStarted());
    EXPECT_TRUE(Saves::SoundEnabled());
    EXPECT_EQ(Saves::TutorStep(), 1);
    EXPECT_THAT(Saves::CoinsList(), ElementsAre(0u, 7u));
    EXPECT_EQ(Read(PlayerPrefs::FilePath() + ".corrupt"), original) << "nothing of it is lost";
    EXPECT_EQ(WarningCount(), 1) << "one message says it all";
    // What was read, and what of it was reset.
    EXPECT_TRUE(LogContains(R"("Level" holds "two", not a whole number; it is reset to 0; )"
                            R"("SoundEnabled" holds "1", not a whole number; it is reset to 1; )"
                            R"("TutorStep" holds 2.5, not a whole number; it is reset to 1; )"
                            R"(the coins of level 0 ("Coins" holds 12345, not text) are not a whole number; )"
                            R"(level 0 starts with 0 coins); kept it as )"));
    EXPECT_TRUE(LogContains("and wrote it again with only those entries reset"));
    EXPECT_FALSE(LogContains("went on from defaults"));
    const nlohmann::json stored = PrefsOnDisk();
    EXPECT_EQ(stored["GDPR"], 1);
    EXPECT_EQ(stored["Level"], 0);
    EXPECT_EQ(stored["SoundEnabled"], 1);
    EXPECT_EQ(stored["Coins"], "0");
    EXPECT_EQ(stored["Coins1"], "7");

    // What was written again reads cleanly.
    Restart();
    Levels(2);
    EXPECT_THAT(Saves::CoinsList(), ElementsAre(0u, 7u));
    EXPECT_FALSE(Files::Exists(PlayerPrefs::FilePath() + ".corrupt.1"));
    EXPECT_EQ(WarningCount(), 0);
}

TEST_F(SaveStore, CoinsOfALevelPastTheListAreZeroAndTheListGrows) {
    Levels(2);
    Saves::CoinsList() = {1, 2};
    Saves::Level() = 4;
    // Reading grows the list as well: asking for level 4 fills entries 2 to 4 with zeros, so the
    // list has five entries afterwards.
    EXPECT_EQ(Saves::CoinsOnLevel(), 0u);
    EXPECT_THAT(Saves::CoinsList(), ElementsAre(1u, 2u, 0u, 0u, 0u));

    Saves::CoinsList() = {1, 2};
    Saves::Level() = 2;
    Saves::CoinsOnLevel(9); // at the list's length: a new entry
    EXPECT_THAT(Saves::CoinsList(), ElementsAre(1u, 2u, 9u));
    Saves::Level() = 5;
    Saves::CoinsOnLevel(8); // further on: the level's own entry, not the next free one
    EXPECT_THAT(Saves::CoinsList(), ElementsAre(1u, 2u, 9u, 0u, 0u, 8u));
    EXPECT_EQ(Saves::CoinsOnLevel(), 8u);
    Saves::Level() = 1;
    Saves::CoinsOnLevel(6);
    EXPECT_THAT(Saves::CoinsList(), ElementsAre(1u, 6u, 9u, 0u, 0u, 8u));
}

TEST_F(SaveStore, ASavedLevelOutsideTheLevelListStartsOnLevelZero) {
    for (int stored : {3, 7, -1}) {
        SCOPED_TRACE(stored);
        Restart();
        PlayerPrefs::SetInt("Level", stored);
        Levels(3);
        EXPECT_EQ(Saves::Level(), 0);
        EXPECT_TRUE(LogContains("saved level " + std::to_string(stored)));
    }
}

// A saved level that was never bought would open a map with no coins, whose way back sells the
// map before it for nothing: it is damage of the key.
TEST_F(SaveStore, ASavedLevelNotBoughtYetIsDamageAndTheGameOpensTheFirstBoughtOne) {
    const std::string locked =
        R"({"SculptureParts":[],"Upgrades":{"Parts":1,"Income":1,"Merge":1},"LevelUnlocked":false})";
    const std::string bought =
        R"({"SculptureParts":[1],"Upgrades":{"Parts":2,"Income":1,"Merge":1},"LevelUnlocked":true})";
    struct Case {
        std::string records;
        int opens;
    } cases[] = {
        {bought + "\n" + bought + "\n" + locked + "\n", 0},
        {locked + "\n" + bought + "\n" + locked + "\n", 1}, // level 0 damaged: the first bought
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens);
        ASSERT_TRUE(Files::WriteAllText(Saves::FILE_PATH(), c.records));
        ASSERT_TRUE(Files::WriteAllText(PlayerPrefs::FilePath(), R"({"Level":2,"Coins2":"13400000"})"));
        Restart();
        Levels(3);
        EXPECT_EQ(Saves::Level(), c.opens);
        EXPECT_EQ(WarningCount(), 1);
        EXPECT_TRUE(LogContains("\"Level\" holds 2, a level not bought yet; it is reset to " +
                                std::to_string(c.opens) + ", the first level bought"));
        EXPECT_EQ(PrefsOnDisk()["Level"], c.opens) << "written again as read";
        EXPECT_FALSE(Saves::Datas()[2].LevelUnlocked);
        std::filesystem::remove_all(TempDir());
        std::filesystem::create_directories(TempDir());
    }
    // A bought one opens.
    ASSERT_TRUE(Files::WriteAllText(Saves::FILE_PATH(), bought + "\n" + locked + "\n" + bought + "\n"));
    ASSERT_TRUE(Files::WriteAllText(PlayerPrefs::FilePath(), R"({"Level":2})"));
    Restart();
    Levels(3);
    EXPECT_EQ(Saves::Level(), 2);
    EXPECT_EQ(WarningCount(), 0);
}

TEST_F(SaveStore, DataIsACopyUntilAssignedBack) {
    Levels(2);
    Saves::Level() = 1;
    // Changing the copy alone does not reach the store. Code that edits a record has to hand it
    // back through Data(record), as below, or the change is lost.
    DataPreset record = Saves::Data();
    record.LevelUnlocked = true;
    EXPECT_FALSE(Saves::Datas()[1].LevelUnlocked);
    Saves::Data(record);
    EXPECT_TRUE(Saves::Datas()[1].LevelUnlocked);
    EXPECT_FALSE(Files::Exists(Saves::FILE_PATH())) << "memory only";
}

TEST_F(SaveStore, TheHelperSavesOnPauseQuitAndItsOwnTeardownButNotOnResume) {
    Levels(2);
    Sculpture({1});
    Saves::Level(); // the first use loads the store and makes the helper
    ASSERT_TRUE(GameStatusHelper::Created());

    Engine::PostPause(false);
    Frames(1);
    EXPECT_FALSE(Files::Exists(Saves::FILE_PATH())) << "resuming saves nothing";

    Engine::PostPause(true);
    // A posted pause is handled while a frame runs, so each check waits for one.
    Frames(1);
    EXPECT_TRUE(Files::Exists(Saves::FILE_PATH()));

    // The file is deleted before each following event, so its return proves that this event saved
    // and not an earlier one.
    Files::Delete(Saves::FILE_PATH());
    Engine::Quit();
    EXPECT_TRUE(Files::Exists(Saves::FILE_PATH()));

    Files::Delete(Saves::FILE_PATH());
    Destroy(FindObjectOfType<GameStatusHelper>()->gameObject());
    // The destruction takes effect during this frame, and the helper must save while the sculpture
    // is still there to be recorded.
    Frames(1);
    EXPECT_TRUE(Files::Exists(Saves::FILE_PATH()));
}

} // namespace
