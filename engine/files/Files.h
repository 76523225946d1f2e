#pragma once
// Whole-file reads and atomic whole-file writes. A write goes to a temporary file of its own
// beside the file (`<file>.tmp.<random>`, made new: never one that is there already, nor through
// a link), is flushed and synced, renamed over the file, and the folder is synced: a crash at
// any moment leaves either the old file or the new one, never a mix. WriteAllTogether extends
// that to several files of one folder: after a crash either all of them are new or all are old.
//
// The files of the data folder are the game's own: they are read only when they are regular
// files reached without a link (ReadOwn), and a file that cannot be read is not damage. Only a
// file read whole that the caller cannot use is damage; KeepCopy keeps it before the caller
// replaces it. Every call reaches the disk through FileCalls (a layer for tests).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    // nullopt when the file does not exist or cannot be read.
    static std::optional<std::string> ReadAllText(const std::string& path);

    enum class ReadStatus {
        Ok,
        Missing,
        TooLarge,   // read up to the limit: it holds more (it is not one of ours)
        Unreadable, // an I/O or permission error
        Folder,
        NotRegular, // a pipe, a device, a socket (ReadOwn)
        Link,       // ReadOwn follows no links
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;  // the contents when Ok
        std::string error; // why not, for a message: "it is a folder", "it holds more than ..."
        bool ok() const { return status == ReadStatus::Ok; }
        // Read whole, or found too large to be ours: what the caller may judge as damage. Any
        // other failure says nothing about the contents, which are to be left alone.
        bool readWhole() const { return status == ReadStatus::Ok || status == ReadStatus::TooLarge; }
    };
    // Reads at most `maxBytes`: a larger file (or an endless one such as a device) is refused
    // without reading past the limit. Pipes are read like files; folders are refused. For files
    // given from outside (scripts, content).
    static ReadResult Read(const std::string& path, std::size_t maxBytes);
    // The same for a file the game keeps itself: only a regular file, reached without a link,
    // and opened without waiting (a pipe planted in its place cannot hold up the start).
    static ReadResult ReadOwn(const std::string& path, std::size_t maxBytes);

    // Creates the folder if needed. False (with a warning) on any failure; the old file is
    // then untouched.
    static bool WriteAllText(const std::string& path, std::string_view text);

    struct FileText {
        std::string path;
        std::string text;
    };
    // What a write had to say, kept for the caller to log: a write may run off the main
    // thread, where the log is not to be touched.
    struct Note {
        bool warning = false;
        std::string text;
    };
    using Notes = std::vector<Note>;
    // Logs the notes on the calling thread, in order.
    static void Log(const Notes& notes);

    // Replaces every file of the list, all in one folder, or none of them, even across a crash
    // at any moment: the new contents are written and synced beside the files first, then a
    // note of the change (`<folder>/writes.pending`) is written, which is the moment the
    // change happens; the files are renamed into place and the note is removed. A crash after
    // the note is finished by FinishInterruptedWrites, and so is a change whose renames failed:
    // a write starts only once no earlier change is pending. False with `error` (and no
    // warning, the caller decides what to tell) when nothing was changed. Safe to call from any
    // one thread at a time; what it has to say besides goes to `notes`.
    static bool WriteAllTogether(const std::vector<FileText>& files, std::string& error, Notes& notes);
    // At start-up, before the files are read, and before every write of several files:
    // completes a change whose note was written, or drops the leftovers of one that never got
    // that far (the old files stay). False, with a warning that says what is on disk, while a
    // noted change cannot be completed yet (its note and its files are left for the next try).
    static bool FinishInterruptedWrites(const std::string& folder);
    static bool FinishInterruptedWrites(const std::string& folder, Notes& notes);
    static std::string PendingNotePath(const std::string& folder);

    static bool Exists(const std::string& path);
    // Makes the folder and any missing folder above it, each new one synced into its parent.
    static bool EnsureDirectory(const std::string& path);
    // Syncs the folder that holds `path` (a file or a folder), so that its entry is on disk.
    static void SyncParentOf(const std::string& path);
    static bool Delete(const std::string& path);
    // Removes a file and syncs its folder (a damaged file whose copy is kept).
    static bool Remove(const std::string& path);
    // Keeps a copy of a damaged file beside it before the caller replaces or removes it, so
    // that at every moment the folder holds the file: `<file>.corrupt`, or `.corrupt.1`, `.2`,
    // ... when earlier copies are there (they are never replaced). The copy is a second name
    // for the same file where the file system has them, else a copy of its bytes; it is synced
    // before this returns. One warning: "Could not read <file> (<problem>); kept it as <copy>
    // and <consequence>". Returns the copy's path, empty (with a warning) when none was made.
    static std::string KeepCopy(const std::string& path, std::string_view problem,
                                std::string_view consequence);
    static std::string Join(std::string_view folder, std::string_view name);

    // For the folder's other writer, the saves' journal (SaveJournal.h): writes all of `text`
    // to `fd` through FileCalls; a write that takes nothing is an error. False with `error`.
    static bool WriteFully(int fd, std::string_view text, std::string& error);

    // Test hook: called at each stage of a write, to simulate a crash there. A write of
    // several files passes TempWritten for each file, NoteWritten once, then Renamed for each.
    // The path is the file's own (not its temporary file's). A save's record in the journal
    // passes Journaled once it is synced (the path is the journal's).
    enum class WriteStage { TempWritten, NoteWritten, Renamed, Journaled };
    using WriteHook = void (*)(WriteStage stage, const std::string& path);
    static void SetWriteHook(WriteHook hook);
    static void PassStage(WriteStage stage, const std::string& path);
};

} // namespace engine
