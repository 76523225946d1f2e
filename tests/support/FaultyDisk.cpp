#include "tests/support/FaultyDisk.h"

#include "engine/prefs/PlayerPrefs.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>

namespace testing_support {

namespace {
FaultyDisk* g_disk = nullptr;
const engine::FileCalls& Real() {
    return engine::FileCalls::System();
}
} // namespace

FaultyDisk::FaultyDisk()
    : table_{&Open, &Read, &Write, &Fsync, &Close, &Fstat, &Rename, &Link, &Unlink, &Mkdir} {
    if (g_disk)
        throw std::logic_error("one FaultyDisk at a time");
    engine::PlayerPrefs::WaitForSaves();
    g_disk = this;
    engine::FileCalls::Install(&table_);
}

FaultyDisk::~FaultyDisk() {
    engine::PlayerPrefs::WaitForSaves();
    engine::FileCalls::Install(nullptr);
    g_disk = nullptr;
}

FaultyDisk::Where FaultyDisk::Named(const std::string& name) {
    return [name](const std::string& path) {
        const std::string file = std::filesystem::path(path).filename().string();
        return file == name || file.starts_with(name + ".tmp.");
    };
}

FaultyDisk::Where FaultyDisk::Anywhere() {
    return [](const std::string&) { return true; };
}

void FaultyDisk::FailWrites(int error, Where where, int count) {
    std::lock_guard lock(mutex_);
    writes_.push_back({error, std::move(where), count});
}
void FaultyDisk::FailReads(int error, Where where, int count) {
    std::lock_guard lock(mutex_);
    reads_.push_back({error, std::move(where), count});
}
void FaultyDisk::FailRenames(int error, Where where, int count) {
    std::lock_guard lock(mutex_);
    renames_.push_back({error, std::move(where), count});
}
void FaultyDisk::FailCreates(int error, Where where, int count) {
    std::lock_guard lock(mutex_);
    creates_.push_back({error, std::move(where), count});
}
void FaultyDisk::FailLinks(int error, Where where, int count) {
    std::lock_guard lock(mutex_);
    links_.push_back({error, std::move(where), count});
}
void FaultyDisk::WritesTakeNothing(bool on) {
    std::lock_guard lock(mutex_);
    takeNothing_ = on;
}
void FaultyDisk::Clear() {
    std::lock_guard lock(mutex_);
    writes_.clear();
    reads_.clear();
    renames_.clear();
    creates_.clear();
    links_.clear();
    takeNothing_ = false;
}

std::vector<std::string> FaultyDisk::calls() {
    std::lock_guard lock(mutex_);
    return calls_;
}
int FaultyDisk::writesAttempted() {
    std::lock_guard lock(mutex_);
    return writesAttempted_;
}

int FaultyDisk::Take(std::vector<Fault>& faults, const std::string& path) {
    for (Fault& fault : faults)
        if (fault.count != 0 && fault.where(path)) {
            if (fault.count > 0)
                --fault.count;
            return fault.error;
        }
    return 0;
}

std::string FaultyDisk::PathOf(int fd) {
    auto it = open_.find(fd);
    return it == open_.end() ? std::string() : it->second;
}

int FaultyDisk::Open(const char* path, int flags, mode_t mode) {
    FaultyDisk& d = *g_disk;
    {
        std::lock_guard lock(d.mutex_);
        if (flags & O_CREAT)
            if (const int error = d.Take(d.creates_, path)) {
                errno = error;
                return -1;
            }
    }
    const int fd = Real().open(path, flags, mode);
    if (fd >= 0) {
        std::lock_guard lock(d.mutex_);
        d.open_[fd] = path;
    }
    return fd;
}

ssize_t FaultyDisk::Read(int fd, void* buffer, std::size_t size) {
    FaultyDisk& d = *g_disk;
    {
        std::lock_guard lock(d.mutex_);
        if (const int error = d.Take(d.reads_, d.PathOf(fd))) {
            errno = error;
            return -1;
        }
    }
    return Real().read(fd, buffer, size);
}

ssize_t FaultyDisk::Write(int fd, const void* data, std::size_t size) {
    FaultyDisk& d = *g_disk;
    {
        std::lock_guard lock(d.mutex_);
        ++d.writesAttempted_;
        const std::string path = d.PathOf(fd);
        // A writer that retries for ever is told apart from one that gives up, without hanging.
        if (d.takeNothing_ && d.writesAttempted_ <= 1000)
            return 0;
        if (d.takeNothing_) {
            errno = EIO;
            return -1;
        }
        if (const int error = d.Take(d.writes_, path)) {
            errno = error;
            return -1;
        }
        d.calls_.push_back("write " + path);
    }
    return Real().write(fd, data, size);
}

int FaultyDisk::Fsync(int fd) {
    FaultyDisk& d = *g_disk;
    {
        std::lock_guard lock(d.mutex_);
        d.calls_.push_back("fsync " + d.PathOf(fd));
    }
    return Real().fsync(fd);
}

int FaultyDisk::Close(int fd) {
    FaultyDisk& d = *g_disk;
    {
        std::lock_guard lock(d.mutex_);
        d.open_.erase(fd);
    }
    return Real().close(fd);
}

int FaultyDisk::Fstat(int fd, struct stat* info) {
    return Real().fstat(fd, info);
}

int FaultyDisk::Rename(const char* from, const char* to) {
    FaultyDisk& d = *g_disk;
    {
        std::lock_guard lock(d.mutex_);
        if (const int error = d.Take(d.renames_, to)) {
            errno = error;
            return -1;
        }
        d.calls_.push_back(std::string("rename ") + from + " " + to);
    }
    return Real().rename(from, to);
}

int FaultyDisk::Link(const char* from, const char* to) {
    FaultyDisk& d = *g_disk;
    {
        std::lock_guard lock(d.mutex_);
        if (const int error = d.Take(d.links_, to)) {
            errno = error;
            return -1;
        }
        d.calls_.push_back(std::string("link ") + from + " " + to);
    }
    return Real().link(from, to);
}

int FaultyDisk::Unlink(const char* path) {
    FaultyDisk& d = *g_disk;
    {
        std::lock_guard lock(d.mutex_);
        d.calls_.push_back(std::string("unlink ") + path);
    }
    return Real().unlink(path);
}

int FaultyDisk::Mkdir(const char* path, mode_t mode) {
    FaultyDisk& d = *g_disk;
    const int result = Real().mkdir(path, mode);
    if (result == 0) {
        std::lock_guard lock(d.mutex_);
        d.calls_.push_back(std::string("mkdir ") + path);
    }
    return result;
}

} // namespace testing_support
