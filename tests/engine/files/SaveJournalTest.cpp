// The saves' journal: a save is one record and one sync; a record torn or damaged is never
// taken, nor bytes an earlier run left behind; a start writes the last complete record in
// place; a journal that is no journal, or cannot be read, changes no file.
#include "engine/files/SaveJournal.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FaultyDisk.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

using namespace engine;
using testing_support::FaultyDisk;

namespace {

class Journal : public testing_support::EngineTest {
protected:
    std::string At(const std::string& name) { return TempDir() + "/" + name; }
    // A save of both files: the coins and the parts as each holds them.
    std::vector<Files::FileText> Pair(int coins, int parts) {
        return {{At("prefs.json"), "{\"Coins\":\"" + std::to_string(coins) + "\"}"},
                {At("data"), "parts " + std::to_string(parts) + "\n"}};
    }
    std::string Bytes() { return Files::ReadAllText(SaveJournal::PathIn(TempDir())).value_or("<none>"); }
    void Overwrite(const std::string& bytes) {
        std::filesystem::remove(SaveJournal::PathIn(TempDir()));
        ASSERT_TRUE(Files::WriteAllText(SaveJournal::PathIn(TempDir()), bytes));
    }
    std::vector<std::string> Texts(const std::vector<Files::FileText>& files) {
        std::vector<std::string> texts;
        for (const auto& f : files)
            texts.push_back(std::filesystem::path(f.path).filename().string() + "=" + f.text);
        return texts;
    }
    std::string Read(const std::string& name) { return Files::ReadAllText(At(name)).value_or("<none>"); }
    bool Recover(std::string* problem = nullptr) {
        Files::Notes notes;
        std::string why;
        const bool done = SaveJournal::Recover(TempDir(), notes, why);
        Files::Log(notes);
        if (problem)
            *problem = why;
        return done;
    }

    SaveJournal journal;
    Files::Notes notes;
    std::string error;
};

TEST_F(Journal, EachRecordHoldsEveryFileSinceTheCheckpointAndACutLeavesTheOneBefore) {
    ASSERT_TRUE(journal.Append(Pair(10, 1), error, notes)) << error;
    const std::size_t first = Bytes().size();
    ASSERT_TRUE(journal.Append({{At("data"), "parts 2\n"}}, error, notes)) << error;
    const std::string whole = Bytes();

    SaveJournal::Contents read = SaveJournal::Read(TempDir(), whole);
    EXPECT_EQ(read.records, 2);
    EXPECT_FALSE(read.torn);
    EXPECT_THAT(Texts(read.files), ::testing::ElementsAre("prefs.json={\"Coins\":\"10\"}", "data=parts 2\n"));

    // Cut anywhere in the second record (a crash while it was written) or damaged anywhere in
    // it: the first one stands. Damage in the first leaves nothing to take.
    for (std::size_t cut = first + 1; cut < whole.size(); ++cut) {
        read = SaveJournal::Read(TempDir(), std::string_view(whole).substr(0, cut));
        ASSERT_EQ(read.records, 1) << "cut at " << cut;
        ASSERT_TRUE(read.torn);
        ASSERT_THAT(Texts(read.files),
                    ::testing::ElementsAre("prefs.json={\"Coins\":\"10\"}", "data=parts 1\n"));
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        read = SaveJournal::Read(TempDir(), damaged);
        ASSERT_EQ(read.records, at < first ? 0 : 1) << "damage at " << at;
        ASSERT_TRUE(read.torn || read.foreign);
    }
}

// The journal's bytes are fixed: a record an earlier version of the game wrote reads the same.
TEST_F(Journal, ARecordOfAnEarlierVersionReadsTheSame) {
    const std::string_view record(
        "\x53\x4a\x52\x31\x07\x00\x00\x00\x00\x00\x00\x00\x18\x00\x00\x00\x01\x00\x00"
        "\x00\x04\x00\x00\x00\x64\x61\x74\x61\x08\x00\x00\x00\x70\x61\x72\x74\x73\x20"
        "\x39\x0a\xb8\x21\x9e\xbb",
        44);
    const SaveJournal::Contents read = SaveJournal::Read(TempDir(), record);
    EXPECT_EQ(read.records, 1);
    EXPECT_EQ(read.last, 7u);
    EXPECT_FALSE(read.torn);
    EXPECT_THAT(Texts(read.files), ::testing::ElementsAre("data=parts 9\n"));
}

// The journal is written from its start at every save. An earlier run's longer journal, not
// emptied for good, leaves its later records behind the new ones: they are not this run's.
TEST_F(Journal, RecordsAnEarlierRunLeftBehindAreNotTakenForNewerOnes) {
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(journal.Append(Pair(10 + i, i), error, notes)) << error;
    SaveJournal next;
    ASSERT_TRUE(next.Append(Pair(20, 1), error, notes)) << error;
    const SaveJournal::Contents read = SaveJournal::Read(TempDir(), Bytes());
    EXPECT_EQ(read.records, 1);
    EXPECT_TRUE(read.torn);
    EXPECT_THAT(Texts(read.files), ::testing::ElementsAre("prefs.json={\"Coins\":\"20\"}", "data=parts 1\n"));
}

TEST_F(Journal, ASaveIsOneSyncAndItsFilesComeWithTheCheckpoint) {
    ASSERT_TRUE(Files::WriteAllText(At("data"), "parts 0\n"));
    ASSERT_TRUE(journal.Append(Pair(1, 1), error, notes)) << error;
    EXPECT_EQ(journal.syncs(), 2u) << "the record, and the folder that got the journal's name";
    {
        FaultyDisk disk;
        ASSERT_TRUE(journal.Append(Pair(2, 2), error, notes)) << error;
        EXPECT_THAT(disk.calls(), ::testing::ElementsAre("write " + SaveJournal::PathIn(TempDir()),
                                                         "fsync " + SaveJournal::PathIn(TempDir())));
    }
    EXPECT_EQ(journal.syncs(), 3u);
    EXPECT_EQ(Read("data"), "parts 0\n") << "not yet";
    EXPECT_EQ(journal.pending(), 2);
    ASSERT_TRUE(journal.Checkpoint(error, notes)) << error;
    EXPECT_EQ(Read("data"), "parts 2\n");
    EXPECT_EQ(Read("prefs.json"), "{\"Coins\":\"2\"}");
    EXPECT_EQ(Bytes(), "") << "emptied";
    EXPECT_EQ(journal.pending(), 0);
}

TEST_F(Journal, ASaveThatFailsLeavesTheJournalAsItWasAndTheCheckpointWritesWhatLanded) {
    ASSERT_TRUE(journal.Append(Pair(1, 1), error, notes)) << error;
    const std::string landed = Bytes();
    {
        FaultyDisk disk;
        disk.FailWrites(ENOSPC, FaultyDisk::Named(std::string(SaveJournal::kName)));
        EXPECT_FALSE(journal.Append(Pair(2, 2), error, notes));
        EXPECT_THAT(error, ::testing::HasSubstr(std::strerror(ENOSPC)));
    }
    EXPECT_EQ(Bytes(), landed);
    ASSERT_TRUE(journal.Checkpoint(error, notes)) << error;
    EXPECT_EQ(Read("data"), "parts 1\n");
    // The next save, whole again.
    ASSERT_TRUE(journal.Append(Pair(3, 3), error, notes)) << error;
    EXPECT_EQ(SaveJournal::Read(TempDir(), Bytes()).records, 1);
}

TEST_F(Journal, AStartWritesTheLastCompleteRecordInPlaceLeavesATornOneOutAndEmptiesTheJournal) {
    ASSERT_TRUE(Files::WriteAllText(At("prefs.json"), "{\"Coins\":\"0\"}"));
    ASSERT_TRUE(journal.Append(Pair(5, 5), error, notes)) << error;
    ASSERT_TRUE(journal.Append(Pair(6, 6), error, notes)) << error;
    const std::string two = Bytes();
    Overwrite(two + two.substr(0, two.size() / 3)); // a third record, torn
    ASSERT_TRUE(Recover());
    EXPECT_EQ(Read("prefs.json"), "{\"Coins\":\"6\"}");
    EXPECT_EQ(Read("data"), "parts 6\n");
    EXPECT_EQ(Bytes(), "");
    EXPECT_TRUE(LogContains("Left out an unfinished save"));
    // Done once: the next start finds nothing to do.
    ASSERT_TRUE(Files::WriteAllText(At("data"), "parts 7\n"));
    ASSERT_TRUE(Recover());
    EXPECT_EQ(Read("data"), "parts 7\n");
}

TEST_F(Journal, AJournalThatIsNoJournalIsKeptAndNeverWrittenOverTheFiles) {
    ASSERT_TRUE(Files::WriteAllText(At("data"), "parts 1\n"));
    Overwrite("{\"something\": \"else\"}");
    ASSERT_TRUE(Recover());
    EXPECT_EQ(Read("data"), "parts 1\n");
    EXPECT_EQ(Files::ReadAllText(SaveJournal::PathIn(TempDir()) + ".corrupt").value_or(""),
              "{\"something\": \"else\"}");
    EXPECT_FALSE(Files::Exists(SaveJournal::PathIn(TempDir())));
    EXPECT_EQ(WarningCount(), 1);
}

// Not damage: a journal that cannot be read may hold saves newer than the files, so nothing
// is written, and the start is told not to save over it.
TEST_F(Journal, AJournalThatCannotBeReadChangesNothing) {
    ASSERT_TRUE(Files::WriteAllText(At("data"), "parts 1\n"));
    const std::string outside = At("elsewhere");
    ASSERT_TRUE(journal.Append(Pair(2, 2), error, notes)) << error;
    std::filesystem::rename(SaveJournal::PathIn(TempDir()), outside);
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> plant;
    } cases[] = {
        {"a link", [&](const std::string& path) { std::filesystem::create_symlink(outside, path); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = SaveJournal::PathIn(TempDir());
        std::filesystem::remove_all(path);
        c.plant(path);
        std::string problem;
        EXPECT_FALSE(Recover(&problem));
        EXPECT_THAT(problem, ::testing::HasSubstr(path));
        EXPECT_EQ(Read("data"), "parts 1\n");
        EXPECT_EQ(SaveJournal::Read(TempDir(), Files::ReadAllText(outside).value_or("")).records, 1)
            << "the link's target is left as it is";
        // And a save does not write through it either.
        SaveJournal other;
        EXPECT_FALSE(other.Append(Pair(3, 3), error, notes));
    }
}

} // namespace
