#pragma once
// Heap allocations made by this process so far (operator new is replaced in AllocCounter.cpp).
// Benchmarks report allocations per iteration as a counter.

#include <cstddef>

namespace bench {
size_t AllocationCount();
}
