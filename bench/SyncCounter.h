#pragma once
// Counts every fsync and fdatasync the process makes, on any thread and from any library (the
// game's files, SQLite): the program that links SyncCounter.cpp stands in for both calls and
// passes them on to the C library's own.
#include <cstdint>

namespace bench {
std::uint64_t Syncs();
}
