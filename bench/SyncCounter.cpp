#include "bench/SyncCounter.h"

#include <atomic>

#include <dlfcn.h>
#include <unistd.h>

namespace {
std::atomic<std::uint64_t> g_syncs = 0;

template <class F> F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}
} // namespace

namespace bench {
std::uint64_t Syncs() {
    return g_syncs.load();
}
} // namespace bench

extern "C" int fsync(int fd) {
    static const auto next = Next<int (*)(int)>("fsync");
    g_syncs.fetch_add(1);
    return next(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto next = Next<int (*)(int)>("fdatasync");
    g_syncs.fetch_add(1);
    return next(fd);
}
