#pragma once
// Counts heap allocations made through operator new by the calling thread, for the
// allocations-per-frame figures: a frame's own, not those of the thread that writes saves
// beside it.
#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
}
