#pragma once
// Heap allocations counted by the replaced global operator new (AllocCounter.cpp), shared by all
// benchmarks: read it before and after the measured loop.

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

} // namespace bench
