// A save is all or nothing across its two files, whatever moment a crash picks, and a save
// that cannot reach the disk changes nothing, says so once, and lets the next one through.
#include "tests/reliability/SaveFixture.h"
#include "tests/support/FaultyDisk.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Tovalin::Saves::Saves;

namespace reliability {
namespace {

int g_crashAt = 0;
int g_stages = 0;
void CrashAtStage(Files::WriteStage, const std::string&) {
    if (++g_stages == g_crashAt)
        ::_exit(0);
}

class SaveAtomicity : public SaveFixture {
protected:
    // On disk: one part and 100 coins. In memory, about to be saved: two parts, 40 coins.
    void OldPairOnDiskNewPairInMemory() {
        Scene({1});
        Saves::CoinsList()[0] = 100;
        ASSERT_TRUE(Saves::Save());
        FindObjectOfType<HeldSculpture>()->Hold({1});
        Saves::CoinsList()[0] = 40;
    }
    // What the next start finds: the coins of level 0 and its part levels.
    std::pair<std::uint64_t, std::vector<int>> NextStart() {
        Restart();
        return {Saves::CoinsList()[0], Saves::Datas()[0].SculptureParts};
    }
    const std::pair<std::uint64_t, std::vector<int>> oldPair{100, {1}}, newPair{40, {1, 1}};
};

TEST_F(SaveAtomicity, ACrashAtAnyStageLeavesBothFilesOldOrBothNew) {
    // The stages of a save: its record in the journal, then the files brought up to date (a
    // save of two files: each temporary file, the note, each rename). Once the record is in
    // the journal the save has landed: the next start writes the files from it.
    struct Case {
        int stage;
        bool landed;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("crash at stage " + std::to_string(c.stage));
        std::filesystem::remove_all(TempDir());
        std::filesystem::create_directories(TempDir());
        Engine::Reset();
        PlayerPrefs::Clear();
        OldPairOnDiskNewPairInMemory();
        const int status = InChild([&] {
            if (c.stage == 0)
                ::_exit(0); // before the save
            g_crashAt = c.stage;
            g_stages = 0;
            Files::SetWriteHook(&CrashAtStage);
            Saves::Save();
            return 1; // the crash point was not reached
        });
        ASSERT_EQ(status, 0);
        EXPECT_EQ(NextStart(), c.landed ? newPair : oldPair);
        EXPECT_FALSE(Files::Exists(Files::PendingNotePath(TempDir())));
        // The start after it finds the same again: the recovery is done once.
        EXPECT_EQ(NextStart(), c.landed ? newPair : oldPair);
    }
}

TEST_F(SaveAtomicity, ANoteNamingFilesOutsideItsFolderIsKeptAsideNotFollowed) {
    const std::string outside = TempDir() + "/outside";
    ASSERT_TRUE(Files::WriteAllText(outside, "mine"));
    ASSERT_TRUE(Files::WriteAllText(outside + ".tmp", "planted"));
    const std::string folder = TempDir() + "/game";
    ASSERT_TRUE(Files::WriteAllText(Files::PendingNotePath(folder),
                                    R"({"files":[{"name":"../outside","size":7,"digest":"0"}]})"));
    Files::FinishInterruptedWrites(folder);
    EXPECT_EQ(Read(outside), "mine");
    EXPECT_FALSE(Files::Exists(Files::PendingNotePath(folder)));
    EXPECT_TRUE(Files::Exists(Files::PendingNotePath(folder) + ".corrupt"));
}

TEST_F(SaveAtomicity, AFailingDiskChangesNothingWarnsOnceAndTheNextSaveGetsThrough) {
    for (const int error : {ENOSPC, EROFS, EIO}) {
        SCOPED_TRACE(std::strerror(error));
        std::filesystem::remove_all(TempDir());
        std::filesystem::create_directories(TempDir());
        Engine::Reset();
        PlayerPrefs::Clear();
        log.clear();
        OldPairOnDiskNewPairInMemory();
        const std::string dataBefore = Read(Saves::FILE_PATH());
        const std::string prefsBefore = Read(PlayerPrefs::FilePath());

        auto disk = std::make_unique<testing_support::FaultyDisk>();
        disk->FailWrites(error);
        EXPECT_FALSE(Saves::Save());
        EXPECT_FALSE(Saves::Save());
        // The engine's flush on pause cannot carry the store to disk without the records.
        Engine::PostPause(true);
        Engine::FlushPlatformEvents();
        EXPECT_EQ(Read(Saves::FILE_PATH()), dataBefore);
        EXPECT_EQ(Read(PlayerPrefs::FilePath()), prefsBefore);
        EXPECT_EQ(WarningCount(), 1) << "one warning for a run of failed saves";
        EXPECT_TRUE(LogContains(std::strerror(error)));
        for (const auto& entry : std::filesystem::directory_iterator(TempDir()))
            EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr(".tmp")));

        // The disk has room again: the game went on, and the next save lands both files.
        disk.reset();
        Saves::CoinsList()[0] = 35;
        EXPECT_TRUE(Saves::Save());
        EXPECT_TRUE(LogContains("again"));
        EXPECT_EQ(NextStart(), std::make_pair(std::uint64_t{35}, std::vector<int>{1, 1}));
    }
}

TEST_F(SaveAtomicity, ASaveThatFailedIsCarriedToDiskByTheNextFlushOfTheStore) {
    OldPairOnDiskNewPairInMemory();
    {
        testing_support::FaultyDisk disk;
        disk.FailWrites(ENOSPC);
        EXPECT_FALSE(Saves::Save());
    }
    // No save of the game, only the engine's flush on quit: the records go with the store.
    Engine::Quit();
    EXPECT_EQ(NextStart(), newPair);
}

TEST_F(SaveAtomicity, AReadOnlyDataFolderFailsTheSaveAndKeepsTheOldFiles) {
    OldPairOnDiskNewPairInMemory();
    ::chmod(TempDir().c_str(), 0555);
    const int status = InChild([&] {
        if (!BecomeNobody())
            return 20;
        if (::access(TempDir().c_str(), W_OK) == 0)
            return 21; // this user writes into read-only folders
        if (Saves::Save())
            return 22; // a save that cannot reach the disk reported success
        return WarningCount() == 1 ? 0 : 23;
    });
    ::chmod(TempDir().c_str(), 0755);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Saves::Save()) << "the folder can be written again";
    EXPECT_EQ(NextStart(), newPair);
}

// A real full disk: a small file system of its own, where this machine lets a test make one.
TEST_F(SaveAtomicity, AFullFileSystemFailsTheSaveAndKeepsTheOldFiles) {
    const std::string mountPoint = TempDir() + "/small";
    std::filesystem::create_directories(mountPoint);
    const int status = InChild([&]() -> int {
        if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return 77;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("small", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
            return 77;
        Application::persistentDataPath = mountPoint;
        OldPairOnDiskNewPairInMemory();
        // Fill the file system to the last block.
        {
            std::ofstream filler(mountPoint + "/filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size()))
                ;
        }
        if (Saves::Save())
            return 10; // a save on a full disk reported success
        Restart();
        if (Saves::CoinsList()[0] != 100 || Saves::Datas()[0].SculptureParts != std::vector<int>{1})
            return 11; // the old pair was damaged
        Engine::Reset();
        Scene({1, 1});
        Saves::CoinsList()[0] = 40;
        std::filesystem::remove(mountPoint + "/filler");
        if (!Saves::Save())
            return 12; // the disk has room again, but the save still failed
        Restart();
        return Saves::CoinsList()[0] == 40 && Saves::Datas()[0].SculptureParts == std::vector<int>{1, 1} ? 0
                                                                                                         : 13;
    });
    if (status == 77)
        GTEST_SKIP() << "no small file system can be made here";
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace reliability
