#include "engine/files/FileCalls.h"

#include <atomic>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {
std::atomic<const FileCalls*> g_layer = nullptr;
} // namespace

const FileCalls& FileCalls::System() {
    static const FileCalls calls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); },
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](int fd, struct stat* info) { return ::fstat(fd, info); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](const char* from, const char* to) { return ::link(from, to); },
        [](const char* path) { return ::unlink(path); },
        [](const char* path, mode_t mode) { return ::mkdir(path, mode); },
    };
    return calls;
}

const FileCalls& FileCalls::Current() {
    const FileCalls* layer = g_layer.load(std::memory_order_acquire);
    return layer ? *layer : System();
}

void FileCalls::Install(const FileCalls* calls) {
    g_layer.store(calls, std::memory_order_release);
}

} // namespace engine
