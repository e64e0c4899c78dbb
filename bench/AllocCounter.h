#pragma once
// Heap allocations made by this process so far (operator new is replaced in AllocCounter.cpp).
// Benchmarks report allocations per iteration as the difference of two readings.

#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}
