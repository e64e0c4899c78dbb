#pragma once
// Heap allocations made by this process so far (global operator new, every form), for benchmarks
// that report allocations per operation.

#include <cstdint>

namespace bench {
uint64_t AllocationCount();
} // namespace bench
