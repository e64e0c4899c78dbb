#pragma once
// Heap use of this process (operator new and delete are replaced in AllocCounter.cpp).
// Benchmarks report allocations per iteration and bytes kept as counters.

#include <cstddef>
#include <cstdint>

namespace bench {
size_t AllocationCount(); // allocations made so far
int64_t LiveBytes();      // bytes allocated through operator new and not yet freed
} // namespace bench
