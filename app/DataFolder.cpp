#include "app/DataFolder.h"

#include "app/StartUp.h"
#include "engine/files/Files.h"
#include "engine/files/TextExcerpt.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {
const char* ValidXdgDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty value fails the same test, as its first character is the terminating zero.
    return xdg && xdg[0] == '/' ? xdg : nullptr;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return ".";
}
} // namespace

std::string DefaultDataDir() {
    const char* xdg = ValidXdgDataHome();
    const std::string base = xdg ? std::string(xdg) : HomeFolder() + "/.local/share";
    return base + "/" + kOrganisation + "/" + kProduct;
}

void IgnoreInvalidXdgDataHome() {
    if (std::getenv("XDG_DATA_HOME") && !ValidXdgDataHome())
        ::unsetenv("XDG_DATA_HOME");
}

std::optional<int> ClaimDataFolder(const std::string& folder) {
    const std::string shown = engine::TextExcerpt(folder, 200);
    if (!engine::Files::EnsureDirectory(folder))
        return std::nullopt; // saves fail and say why
    // Also when the folder was made before (by the platform's folder lookup, or a run that
    // stopped before its first save): its entry in the parent must outlast a power cut.
    engine::Files::SyncParentOf(folder);

    const std::string path = engine::Files::Join(folder, kLockFileName);
    // Non-blocking: a pipe planted at the lock's place must not hang the start.
    constexpr int kFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == EACCES || error == EROFS)
            return std::nullopt; // a folder this user cannot write
        if (error == ELOOP)
            return Fail(kStatusUnusableFile, "the lock file " + engine::TextExcerpt(path, 200) +
                                                 " is a link; the game follows no links inside its data "
                                                 "folder: remove it and start again");
        return Fail(kStatusUnusableFile, "cannot open the lock file " + engine::TextExcerpt(path, 200) +
                                             ": " + std::strerror(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(kStatusUnusableFile, "the lock file " + engine::TextExcerpt(path, 200) +
                                             " is not a regular file: remove it and start again");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK) {
            std::cerr << kProgram << ": warning: cannot lock the data folder " << shown << " ("
                      << std::strerror(error) << "); make sure no other game runs on it\n";
            ::close(fd);
            return std::nullopt;
        }
        char pid[24] = {};
        const ssize_t n = ::pread(fd, pid, sizeof(pid) - 1, 0);
        ::close(fd);
        std::string holder;
        if (n > 0 && pid[0] >= '1' && pid[0] <= '9')
            holder = " (process " +
                     std::string(pid, static_cast<std::size_t>(std::strspn(pid, "0123456789"))) + ")";
        return Fail(kStatusFolderInUse,
                    "another game is running on the data folder " + shown + holder + "; close it first");
    }
    // Who holds it, for the message of the next one (a lock file this user cannot write says
    // nothing).
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    // Held open, and so locked, for the rest of the process.
    return std::nullopt;
}

} // namespace app
