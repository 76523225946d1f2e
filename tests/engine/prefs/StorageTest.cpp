#include "tests/support/EngineTest.h"
#include "tests/support/FaultyDisk.h"

#include "engine/core/Application.h"
#include "engine/files/Files.h"
#include "engine/files/SaveJournal.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using namespace testing_support;

namespace {

class Storage : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::persistentDataPath = TempDir() + "/data";
    }
    // A missing file gives a text that no test expects, so a comparison fails with a readable
    // message.
    std::string Read(const std::string& path) { return Files::ReadAllText(path).value_or("<missing>"); }
};

TEST_F(Storage, PrefsRoundTripKeepsTypesAndTheFileIsOneJsonObject) {
    PlayerPrefs::SetInt("Level", 3);
    PlayerPrefs::SetFloat("Volume", 0.1f);
    PlayerPrefs::SetString("Name", "Ada \"the\" player");
    PlayerPrefs::SetInt("Gone", 1);
    PlayerPrefs::DeleteKey("Gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Read(PlayerPrefs::FilePath()), R"({"Level":3,"Volume":0.1,"Name":"Ada \"the\" player"})");

    // Emptying the memory first proves that the values below come from the file, and that Clear
    // leaves the file alone.
    PlayerPrefs::Clear();
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Ada \"the\" player");
    EXPECT_FALSE(PlayerPrefs::HasKey("Gone"));
    // A key read as another type gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("Volume", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("Level", "none"), "none");
    // A whole float keeps its decimal point in the file; written as plain 2 it could not be told
    // from an int.
    PlayerPrefs::SetFloat("Whole", 2.0f);
    PlayerPrefs::Save();
    EXPECT_THAT(Read(PlayerPrefs::FilePath()), ::testing::HasSubstr(R"("Whole":2.0)"));
}

TEST_F(Storage, SaveWritesOnlyWhenSomethingChanged) {
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(Files::Exists(PlayerPrefs::FilePath())) << "nothing to save: nothing written";
    PlayerPrefs::SetInt("A", 1);
    // Save is not called here: FlushPlatformEvents delivers the posted pause, and that alone must
    // write the file.
    Engine::PostPause(true);
    Engine::FlushPlatformEvents();
    EXPECT_TRUE(Files::Exists(PlayerPrefs::FilePath())) << "pausing flushes the store";
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
}

TEST_F(Storage, CorruptPrefsAreKeptAsideAndTheGameGoesOnFromDefaults) {
    ASSERT_TRUE(Files::WriteAllText(PlayerPrefs::FilePath(), "{\"Level\": 4,"));
    PlayerPrefs::Load();
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_EQ(Read(PlayerPrefs::FilePath() + ".corrupt"), "{\"Level\": 4,");
    EXPECT_FALSE(Files::Exists(PlayerPrefs::FilePath()));
    EXPECT_TRUE(LogContains("prefs.json.corrupt"));
}

TEST_F(Storage, EntriesOfUnknownTypesAreDroppedOthersKept) {
    ASSERT_TRUE(Files::WriteAllText(PlayerPrefs::FilePath(),
                                    R"({"A":1,"B":[1,2],"C":true,"D":"x","E":99999999999})"));
    // E is a whole number but beyond the int maximum of 2147483647, so it goes the way of the list
    // and the bool.
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("D"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
    EXPECT_FALSE(PlayerPrefs::HasKey("C"));
    EXPECT_FALSE(PlayerPrefs::HasKey("E"));
    // One warning names the dropped entries, one the copy kept of the original.
    EXPECT_EQ(WarningCount(), 2);
    EXPECT_EQ(Read(PlayerPrefs::FilePath() + ".corrupt"),
              R"({"A":1,"B":[1,2],"C":true,"D":"x","E":99999999999})");
    // Loading alone has written the reduced set back; the full original lives on in the copy.
    EXPECT_EQ(Read(PlayerPrefs::FilePath()), R"({"A":1,"D":"x"})");
}

// A crash right after the temporary file is complete, before it replaces the real one.
void CrashAfterTemp(Files::WriteStage stage, const std::string&) {
    // _exit ends the process without running destructors or exit handlers, much as a crash would.
    // Other stages pass through untouched.
    if (stage == Files::WriteStage::TempWritten)
        ::_exit(0);
}

TEST_F(Storage, CrashBetweenTempWriteAndRenameLeavesTheOldFileIntact) {
    const std::string path = TempDir() + "/data/file";
    ASSERT_TRUE(Files::WriteAllText(path, "old contents"));
    // The crash happens in a child process, so neither the hook nor the exit reaches the test run.
    // Status 0 means the hook stopped the write, 1 that the write came back.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Files::SetWriteHook(&CrashAfterTemp);
        Files::WriteAllText(path, "new contents that never land");
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not reach the crash point";
    EXPECT_EQ(Read(path), "old contents");
    // The next write goes through and replaces the leftover temporary file.
    ASSERT_TRUE(Files::WriteAllText(path, "next"));
    EXPECT_EQ(Read(path), "next");
    EXPECT_FALSE(Files::Exists(path + ".tmp"));
}

TEST_F(Storage, WriteIntoAnUnwritablePlaceFailsAndSaysSo) {
    // A plain file standing where a folder is needed fails for every user, while permission bits
    // would not stop root.
    const std::string blocker = TempDir() + "/blocker";
    ASSERT_TRUE(Files::WriteAllText(blocker, "a file, not a folder"));
    EXPECT_FALSE(Files::WriteAllText(blocker + "/inside", "x"));
    EXPECT_GE(WarningCount(), 1);
}

// Holds the writer at its first save, once it is in the journal, until the test lets it go on.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, open = false;
} g_gate;
void HoldFirstWrite(Files::WriteStage stage, const std::string&) {
    if (stage != Files::WriteStage::Journaled)
        return;
    std::unique_lock lock(g_gate.mutex);
    if (g_gate.held)
        return;
    g_gate.held = true;
    g_gate.changed.notify_all();
    g_gate.changed.wait(lock, [] { return g_gate.open; });
}

TEST_F(Storage, BackgroundSavesLandInTheOrderTakenAndSavesWaitingTheirTurnJoin) {
    const std::string a = Application::persistentDataPath + "/a", b = Application::persistentDataPath + "/b";
    std::vector<int> begun; // touched by the writer thread only until WaitForSaves
    const auto hooks = [&](int n) { return PlayerPrefs::SaveHooks{[&begun, n] { begun.push_back(n); }, {}}; };
    Files::SetWriteHook(&HoldFirstWrite);
    PlayerPrefs::SaveTogetherInBackground({{a, "1"}, {b, "1"}}, hooks(1));
    {
        std::unique_lock lock(g_gate.mutex);
        g_gate.changed.wait(lock, [] { return g_gate.held; });
    }
    // While the first is being written: two more, which join into one.
    PlayerPrefs::SaveTogetherInBackground({{a, "2"}, {b, "2"}}, hooks(2));
    PlayerPrefs::SaveTogetherInBackground({{b, "3"}}, hooks(3));
    {
        std::lock_guard lock(g_gate.mutex);
        g_gate.open = true;
    }
    g_gate.changed.notify_all();
    PlayerPrefs::WaitForSaves();
    Files::SetWriteHook(nullptr);
    EXPECT_EQ(Read(a), "2");
    EXPECT_EQ(Read(b), "3");
    EXPECT_THAT(begun, ::testing::ElementsAre(1, 3)) << "the save that waited was never written alone";
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
}

TEST_F(Storage, TheFilesOfAFailedBackgroundSaveGoWithTheNextSave) {
    const std::string a = Application::persistentDataPath + "/a", b = Application::persistentDataPath + "/b";
    auto disk = std::make_unique<FaultyDisk>();
    disk->FailWrites(ENOSPC, FaultyDisk::Named(std::string(SaveJournal::kName)));
    PlayerPrefs::SaveTogetherInBackground({{a, "1"}, {b, "1"}});
    PlayerPrefs::WaitForSaves();
    EXPECT_FALSE(Files::Exists(a)) << "all or nothing";
    EXPECT_EQ(WarningCount(), 1);
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());

    disk.reset();
    PlayerPrefs::SaveTogetherInBackground({{a, "2"}});
    PlayerPrefs::WaitForSaves();
    EXPECT_EQ(Read(a), "2");
    EXPECT_EQ(Read(b), "1") << "the failed save's other file landed with it";
    EXPECT_TRUE(LogContains("again"));
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
}

} // namespace
