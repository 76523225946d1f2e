#pragma once
// The system calls through which the files module touches the disk, in one table, so that a
// test can put a layer under the module: a disk that fails the n-th write with ENOSPC, a write
// that takes no bytes, a read that fails with EIO, renames that keep failing, a record of what
// was synced. The module reaches every file of the data folder through these, from whichever
// thread writes; a layer must be installed and removed while no save runs.
#include <cstddef>

#include <sys/stat.h>
#include <sys/types.h>

namespace engine {

struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, std::size_t size);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*fstat)(int fd, struct stat* info);
    int (*rename)(const char* from, const char* to);
    // A second name for a file; fails with EEXIST when `to` is there (it is never replaced).
    int (*link)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*mkdir)(const char* path, mode_t mode);

    // The system's own.
    static const FileCalls& System();
    // The calls in use: the layer installed, or the system's.
    static const FileCalls& Current();
    // Installs a layer (it must outlive its installation); null puts the system's back.
    static void Install(const FileCalls* calls);
};

} // namespace engine
