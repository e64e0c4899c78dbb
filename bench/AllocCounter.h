#pragma once
// Heap counters fed by the global operator new/delete replaced in AllocCounter.cpp (shared by
// every benchmark in ff_bench).

#include <cstdint>

namespace alloc_counter {

uint64_t Allocations(); // operator new calls so far
uint64_t Bytes();       // bytes requested so far
int64_t LiveBytes();    // bytes currently held (usable sizes)

} // namespace alloc_counter
