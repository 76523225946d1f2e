#pragma once
// Whole-file reads and atomic whole-file writes. A write goes to `<file>.tmp`, is flushed and
// synced, renamed over the file, and the folder is synced: a crash at any moment leaves either
// the old file or the new one, never a mix. WriteAllTogether extends that to several files of
// one folder: after a crash either all of them are new or all are old.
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

    enum class ReadStatus { Ok, Missing, Folder, TooLarge, Unreadable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;  // the contents when Ok
        std::string error; // why not, for a message: "it is a folder", "it holds more than ..."
        bool ok() const { return status == ReadStatus::Ok; }
    };
    // Reads at most `maxBytes`: a larger file (or an endless one such as a device) is refused
    // without reading past the limit. Pipes are read like files; folders are refused.
    static ReadResult Read(const std::string& path, std::size_t maxBytes);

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
    // the note is finished by FinishInterruptedWrites. False with `error` (and no warning, the
    // caller decides what to tell) when nothing was changed. Safe to call from any one thread
    // at a time; what it has to say besides goes to `notes`.
    static bool WriteAllTogether(const std::vector<FileText>& files, std::string& error, Notes& notes);
    // At start-up, before the files are read: completes a change whose note was written, or
    // drops the leftovers of one that never got that far (the old files stay).
    static void FinishInterruptedWrites(const std::string& folder);
    static void FinishInterruptedWrites(const std::string& folder, Notes& notes);
    static std::string PendingNotePath(const std::string& folder);

    static bool Exists(const std::string& path);
    // Makes the folder and any missing folder above it, each new one synced into its parent.
    static bool EnsureDirectory(const std::string& path);
    // Syncs the folder that holds `path` (a file or a folder), so that its entry is on disk.
    static void SyncParentOf(const std::string& path);
    static bool Delete(const std::string& path);
    // Moves an unreadable file aside with a warning that names it, so that nothing is
    // overwritten silently: `<file>.corrupt`, or `<file>.corrupt.1`, `.2`, ... when earlier
    // copies are there (they are never replaced). Returns the new path, empty when the move
    // failed.
    static std::string KeepAsCorrupt(const std::string& path, std::string_view reason);
    static std::string Join(std::string_view folder, std::string_view name);

    // Test hook: called at each stage of a write, to simulate a crash there. A write of
    // several files passes TempWritten for each file, NoteWritten once, then Renamed for each.
    enum class WriteStage { TempWritten, NoteWritten, Renamed };
    using WriteHook = void (*)(WriteStage stage, const std::string& path);
    static void SetWriteHook(WriteHook hook);
    // Test hook: asked before each file's contents are written; a non-zero errno (ENOSPC,
    // EROFS, ...) makes that write fail as the disk would. Null for none.
    using WriteFault = int (*)(const std::string& path);
    static void SetWriteFault(WriteFault fault);
};

} // namespace engine
