#include "engine/platform/Heap.h"

#include "engine/core/Sanitizers.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>
#endif

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(FF_SANITIZED_BUILD)
#define FF_PREPARE_HEAP 1
#endif

namespace engine {

bool HeapPreparable() {
#ifdef FF_PREPARE_HEAP
    return true;
#else
    return false;
#endif
}

size_t PrepareHeap() {
#ifdef FF_PREPARE_HEAP
    constexpr uintptr_t LARGE_PAGE = uintptr_t{2} << 20;
    constexpr size_t BLOCK = 64 * 1024; // below the size the C library maps on its own
    constexpr size_t DEFAULT_TOP_PAD = 128 * 1024;
    // Freed memory at the top is kept up to twice the reserve, so the large pages stay whole.
    if (mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * HEAP_RESERVE)) == 0)
        return 0;
    // The free space at the heap's top, which the next allocations are cut from.
    const auto top = [] {
        const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
        return std::pair<uintptr_t, uintptr_t>{end - mallinfo2().keepcost, end};
    };
    if (top().second - top().first < HEAP_RESERVE) {
        // Use up the free space in small blocks until the heap grows: it then grows by the reserve
        // at once.
        mallopt(M_TOP_PAD, static_cast<int>(HEAP_RESERVE));
        const uintptr_t before = top().second;
        std::vector<void*> blocks; // at most every free byte of the heap, then one more block
        blocks.reserve(mallinfo2().fordblks / BLOCK + 2);
        while (blocks.size() < blocks.capacity() && reinterpret_cast<uintptr_t>(sbrk(0)) == before)
            blocks.push_back(std::malloc(BLOCK));
        for (void* block : blocks)
            std::free(block);
        mallopt(M_TOP_PAD, static_cast<int>(DEFAULT_TOP_PAD));
    }
    // Only whole large pages of the free top; the kernel fills them on first touch.
    const auto [from, to] = top();
    const uintptr_t start = (from + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    const uintptr_t end = to & ~(LARGE_PAGE - 1);
    if (end <= start || madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) != 0)
        return 0;
    return end - start;
#else
    return 0;
#endif
}

} // namespace engine
