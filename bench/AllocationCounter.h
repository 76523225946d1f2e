#pragma once
// Counts heap allocations made through operator new, for the allocations-per-frame figures.
#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
}
