// The files of the data folder as a player's device may hold them: a file that cannot be read is
// left alone and never written over; a damaged one is copied before it is replaced; nothing is
// written through a link; a save never hangs; a change that could not be finished goes before
// the next one.
#include "tests/reliability/SaveFixture.h"
#include "tests/support/FaultyDisk.h"

#include "engine/analytics/AnalyticsClient.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using ::testing::HasSubstr;
using testing_support::FaultyDisk;
using Tovalin::Saves::Saves;

namespace reliability {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRecord0 =
    R"({"SculptureParts":[1,2],"Upgrades":{"Parts":3,"Income":4,"Merge":2},"LevelUnlocked":true})";
constexpr const char* kRecord1 =
    R"({"SculptureParts":[],"Upgrades":{"Parts":1,"Income":1,"Merge":1},"LevelUnlocked":false})";
constexpr const char* kPrefs = R"({"GDPR":1,"Level":0,"GameStarted":1,"TutorStep":3,"Coins":"1000000000"})";

class StoredFiles : public SaveFixture {
protected:
    // A saved game well under way: coins in the store, two parts on level 0.
    void SavedGame() {
        std::ofstream(PlayerPrefs::FilePath()) << kPrefs;
        std::ofstream(Saves::FILE_PATH()) << kRecord0 << '\n' << kRecord1 << '\n';
    }
    // The next run of the game on this folder, up to a save of what it loaded.
    bool LoadAndSave() {
        Restart();
        Scene({1});
        Saves::Datas();
        return Saves::Save();
    }
    std::vector<std::string> FolderNames() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(TempDir()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A read error says nothing of what the file holds: it is left untouched, one line says so, and
// nothing is saved over it for the run (the two files are saved together, so neither is).
TEST_F(StoredFiles, AFileThatCannotBeReadIsLeftUntouchedAndNothingIsSavedOverIt) {
    std::unique_ptr<FaultyDisk> disk;
    const auto ioError = [&](const std::string& name) {
        return [&disk, name](const std::string&) {
            disk = std::make_unique<FaultyDisk>();
            disk->FailReads(EIO, FaultyDisk::Named(name), 1);
        };
    };
    const auto folder = [](const std::string& path) {
        fs::remove(path);
        fs::create_directory(path);
    };
    struct Case {
        const char* what;
        std::string file;
        std::function<void(const std::string&)> spoil; // just before the load
    } cases[] = {
        {"an I/O error", "prefs.json", ioError("prefs.json")},
        {"an I/O error", "data", ioError("data")},
        {"a folder", "data", folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " on " + c.file);
        fs::remove_all(TempDir());
        fs::create_directories(TempDir());
        SavedGame();
        const std::string path = Files::Join(TempDir(), c.file);
        c.spoil(path);
        const auto before = FolderNames();
        const std::string prefs = Read(PlayerPrefs::FilePath()), data = Read(Saves::FILE_PATH());
        log.clear();
        EXPECT_FALSE(LoadAndSave());
        EXPECT_FALSE(Saves::Save()) << "nor any save after it";
        disk.reset();
        EXPECT_EQ(FolderNames(), before) << "no copy, nothing new";
        EXPECT_EQ(Read(PlayerPrefs::FilePath()), prefs);
        EXPECT_EQ(Read(Saves::FILE_PATH()), data);
        EXPECT_EQ(WarningCount(), 1);
        EXPECT_TRUE(LogContains("ould not read " + path + " ("));
        EXPECT_TRUE(LogContains("it is left as it is, and nothing is saved in this run"));
    }
}

// Permissions as an ordinary player has them, also where the tests run as root.
TEST_F(StoredFiles, AFileThisUserMayNotReadIsLeftUntouched) {
    SavedGame();
    ::chmod(TempDir().c_str(), 0777);
    ::chmod(Saves::FILE_PATH().c_str(), 0000);
    const std::string before = Read(Saves::FILE_PATH());
    const int status = InChild([&] {
        if (!BecomeNobody())
            return 20;
        if (LoadAndSave())
            return 21; // saved over a file it could not read
        return PlayerPrefs::SavesRefused().find("Permission denied") != std::string::npos ? 0 : 22;
    });
    EXPECT_EQ(status, 0);
    ::chmod(Saves::FILE_PATH().c_str(), 0644);
    EXPECT_EQ(Read(Saves::FILE_PATH()), before);
    EXPECT_FALSE(Files::Exists(Saves::FILE_PATH() + ".corrupt"));
}

// A pipe where a file should be: not read (opening it would wait for a writer for ever), not
// written over.
TEST_F(StoredFiles, APipeInPlaceOfAFileHoldsNothingUp) {
    for (const std::string name : {"prefs.json", "data"}) {
        SCOPED_TRACE(name);
        fs::remove_all(TempDir());
        fs::create_directories(TempDir());
        SavedGame();
        const std::string path = Files::Join(TempDir(), name);
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        const int status = InChild([&] {
            ::alarm(30); // a hang ends the child instead of the test run
            if (LoadAndSave())
                return 1;
            return PlayerPrefs::SavesRefused().empty() ? 2 : 0;
        });
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(fs::is_fifo(path));
    }
}

// A damaged file is copied aside (and the copy synced) before it is replaced: a crash at the
// replacement leaves the file or its repaired version, never neither.
TEST_F(StoredFiles, ADamagedFileIsCopiedBeforeItIsReplaced) {
    struct Case {
        const char* what;
        std::string file;
        std::string contents;
    } cases[] = {
        {"a data file with one damaged line", "data", std::string(kRecord0) + "\n{\"SculptureParts\":[\n"},
        {"preferences with damaged coins", "prefs.json",
         R"({"GDPR":1,"GameStarted":1,"Coins":"x","Coins1":"5"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(TempDir());
        fs::create_directories(TempDir());
        SavedGame();
        const std::string path = Files::Join(TempDir(), c.file);
        std::ofstream(path, std::ios::trunc) << c.contents;
        // Killed as the repaired file is about to replace the damaged one.
        const int status = InChild([&] {
            Files::SetWriteHook([](Files::WriteStage stage, const std::string&) {
                if (stage == Files::WriteStage::TempWritten)
                    ::_exit(0);
            });
            Restart();
            Scene({});
            Saves::Datas();
            return 1;
        });
        ASSERT_EQ(status, 0) << "the repair was not reached";
        EXPECT_EQ(Read(path), c.contents) << "the file is still there";
        EXPECT_EQ(Read(path + ".corrupt"), c.contents);
        // The next start repairs it, and keeps what was good.
        Restart();
        Scene({});
        EXPECT_EQ(Saves::Datas()[0].SculptureParts, (std::vector<int>{1, 2}));
        EXPECT_EQ(Saves::CoinsList()[1], c.file == "data" ? 0u : 5u);
    }
}

TEST_F(StoredFiles, AnEmptyDataFileIsDamage) {
    SavedGame();
    std::ofstream(Saves::FILE_PATH(), std::ios::trunc);
    Restart();
    Scene({});
    EXPECT_EQ(Saves::Datas()[0].Upgrades.Parts, 1);
    EXPECT_TRUE(Files::Exists(Saves::FILE_PATH() + ".corrupt"));
    EXPECT_TRUE(LogContains("Could not read " + Saves::FILE_PATH() + " (it is empty); kept it as"));
    EXPECT_EQ(WarningCount(), 1);
}

// Nothing is written through a link in the data folder: not a save's temporary files, not the
// analytics events, not the game's files themselves. The folder itself may be a link.
TEST_F(StoredFiles, NothingIsWrittenThroughALink) {
    const std::string outside = TempDir() + "/outside";
    const std::string folder = TempDir() + "/game";
    fs::create_directories(folder);
    std::ofstream(outside) << "mine";
    Application::persistentDataPath = folder;
    for (const char* planted : {"data.tmp", "prefs.json.tmp", "writes.pending.tmp", "analytics.jsonl"})
        fs::create_symlink(outside, Files::Join(folder, planted));
    Scene({1});
    Saves::CoinsList()[0] = 5;
    EXPECT_TRUE(Saves::Save());
    analytics::AnalyticsClient::Instance().ReportEvent("part_purchased");
    EXPECT_EQ(Read(outside), "mine");
    EXPECT_TRUE(LogContains("analytics.jsonl: it is a link"));

    // A link in place of a saved file: not read, not replaced.
    for (const char* name : {"data", "prefs.json"}) {
        SCOPED_TRACE(name);
        const std::string path = Files::Join(folder, name);
        fs::remove(path);
        fs::create_symlink(outside, path);
        log.clear();
        Restart();
        Scene({1});
        Saves::Datas();
        EXPECT_FALSE(Saves::Save());
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(Read(outside), "mine");
        EXPECT_TRUE(LogContains("it is a link"));
        fs::remove(path);
    }

    // Through a linked folder, saves land in the folder linked to.
    const std::string linked = TempDir() + "/linked";
    fs::create_directory_symlink(folder, linked);
    Application::persistentDataPath = linked;
    Restart();
    Scene({1, 1});
    EXPECT_TRUE(Saves::Save());
    EXPECT_THAT(Read(folder + "/data"), HasSubstr("[1,1]"));
}

TEST_F(StoredFiles, TemporaryFilesAreNewEachTimeAndNamedUnguessably) {
    FaultyDisk disk;
    Scene({1});
    ASSERT_TRUE(Saves::Save());
    ASSERT_TRUE(Saves::Save());
    std::vector<std::string> temps;
    const std::regex rename("rename (.*/data\\.tmp\\.[a-z0-9]{12}) .*/data");
    for (const std::string& call : disk.calls())
        if (std::smatch m; std::regex_match(call, m, rename))
            temps.push_back(m[1]);
    ASSERT_EQ(temps.size(), 2u);
    EXPECT_NE(temps[0], temps[1]);
}

// A save whose renames failed is finished before the next save writes anything: a later save
// that fails does not take the earlier one's files with it.
TEST_F(StoredFiles, AChangeThatCouldNotBeFinishedGoesBeforeTheNextSave) {
    Scene({1});
    Saves::CoinsList()[0] = 100;
    ASSERT_TRUE(Saves::Save());
    {
        FaultyDisk disk;
        disk.FailRenames(EIO, FaultyDisk::Named("data"));
        FindObjectOfType<HeldSculpture>()->Hold({1});
        Saves::CoinsList()[0] = 40;
        EXPECT_TRUE(Saves::Save()) << "noted: the change has happened";
        EXPECT_TRUE(LogContains("data and prefs.json still from the one before"));
        // The next save, on a disk now full as well.
        disk.FailWrites(ENOSPC);
        Saves::CoinsList()[0] = 35;
        EXPECT_FALSE(Saves::Save());
        EXPECT_TRUE(LogContains(std::strerror(ENOSPC)));
    }
    Restart();
    EXPECT_EQ(Saves::CoinsList()[0], 40u) << "the save reported done is the one on disk";
    EXPECT_EQ(Saves::Datas()[0].SculptureParts, (std::vector<int>{1, 1}));
    EXPECT_FALSE(LogContains("neither"));
}

TEST_F(StoredFiles, AWriteThatTakesNothingIsAnErrorNotAnEndlessLoop) {
    Scene({1});
    FaultyDisk disk;
    disk.WritesTakeNothing();
    EXPECT_FALSE(Saves::Save());
    EXPECT_EQ(disk.writesAttempted(), 1);
    EXPECT_TRUE(LogContains("the disk took no bytes"));
}

// A folder made at the first launch is an entry of its parent: synced into it, as every file.
TEST_F(StoredFiles, NewFoldersAreSyncedIntoTheirParents) {
    FaultyDisk disk;
    const std::string root = TempDir();
    ASSERT_TRUE(Files::EnsureDirectory(root + "/Tovalin/SculptureIdle"));
    EXPECT_THAT(disk.calls(), ::testing::ElementsAre("mkdir " + root + "/Tovalin", "fsync " + root,
                                                     "mkdir " + root + "/Tovalin/SculptureIdle",
                                                     "fsync " + root + "/Tovalin"));
}

} // namespace
} // namespace reliability
