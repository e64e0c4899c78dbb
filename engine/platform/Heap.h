#pragma once
// The process's heap, prepared before the boot. A boot builds tens of thousands of scene nodes
// (a forest of trees, each a dozen parts), and on Linux most of that time went to the kernel
// handing out fresh memory one small page at a time. Where the C library allows it, the heap is
// grown once up front and given large pages, and freed memory near its top is kept for reuse
// rather than handed back (which would split those pages again). Elsewhere it does nothing.

#include <cstddef>

namespace engine {

// The heap reserved in large pages; what the game uses beyond it grows as usual.
inline constexpr size_t HEAP_RESERVE = size_t{32} << 20;

// Whether this build and system can: the C library's heap on Linux, not a sanitizer's own.
bool HeapPreparable();

// Call once, first thing in main. Returns the bytes given large pages (0 where not supported).
size_t PrepareHeap();

} // namespace engine
