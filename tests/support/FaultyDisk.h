#pragma once
// A disk with faults, under the files module (through FileCalls), for as long as it lives:
//
//   testing_support::FaultyDisk disk;                    // installed; the real disk below
//   disk.FailWrites(ENOSPC, disk.Named("data"));         // every write into .../data.tmp.*
//   disk.FailReads(EIO, disk.Named("prefs.json"), 1);    // the next read of prefs.json only
//   disk.FailRenames(EIO, disk.Named("data"));           // renames onto .../data
//   disk.WritesTakeNothing();                            // write() returns 0
//   disk.calls();                                        // "mkdir /t/a", "fsync /t", ...
//
// A fault's `where` is asked about the path a call is about: the file a descriptor was opened
// on, or a rename's or a link's destination. Temporary files are named for the file they stand
// for (`Named("data")` matches `data` and `data.tmp.*`). Faults can be set and cleared only
// while no save runs; the record is safe to read once the saves have been waited for.
#include "engine/files/FileCalls.h"

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace testing_support {

class FaultyDisk {
public:
    using Where = std::function<bool(const std::string& path)>;

    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Paths whose file name is `name` or a temporary file of it.
    static Where Named(const std::string& name);
    static Where Anywhere();

    // `count` calls at most (-1: every one) fail with `error`.
    void FailWrites(int error, Where where = Anywhere(), int count = -1);
    void FailReads(int error, Where where = Anywhere(), int count = -1);
    void FailRenames(int error, Where where = Anywhere(), int count = -1);
    // Opens that would create a file (O_CREAT) fail: a read-only file system.
    void FailCreates(int error, Where where = Anywhere(), int count = -1);
    void FailLinks(int error, Where where = Anywhere(), int count = -1);
    // Every write returns 0, taking nothing.
    void WritesTakeNothing(bool on = true);
    void Clear();

    // One line per call that changed or synced something: "mkdir P", "fsync P", "write P",
    // "rename A B", "link A B", "unlink P".
    std::vector<std::string> calls();
    int writesAttempted();

private:
    struct Fault {
        int error = 0;
        Where where;
        int count = 0;
    };
    // The error of the first fault of the list that applies to `path` (and counts it), 0 for none.
    int Take(std::vector<Fault>& faults, const std::string& path);
    std::string PathOf(int fd);

    static int Open(const char* path, int flags, mode_t mode);
    static ssize_t Read(int fd, void* buffer, std::size_t size);
    static ssize_t Write(int fd, const void* data, std::size_t size);
    static int Fsync(int fd);
    static int Close(int fd);
    static int Fstat(int fd, struct stat* info);
    static int Rename(const char* from, const char* to);
    static int Link(const char* from, const char* to);
    static int Unlink(const char* path);
    static int Mkdir(const char* path, mode_t mode);

    std::mutex mutex_;
    std::unordered_map<int, std::string> open_;
    std::vector<Fault> writes_, reads_, renames_, creates_, links_;
    bool takeNothing_ = false;
    int writesAttempted_ = 0;
    std::vector<std::string> calls_;
    engine::FileCalls table_;
};

} // namespace testing_support
