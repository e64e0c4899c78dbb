#include "engine/platform/Heap.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define FF_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FF_SANITIZER_HEAP 1
#endif

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(FF_SANITIZER_HEAP)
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
    constexpr int MAX_BLOCKS = 64;      // enough to use up what the heap holds at start
    constexpr size_t DEFAULT_TOP_PAD = 128 * 1024;
    // Freed memory at the top is kept up to twice the reserve, so the large pages stay whole.
    if (mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * HEAP_RESERVE)) == 0)
        return 0;
    mallopt(M_TOP_PAD, static_cast<int>(HEAP_RESERVE));
    // Take small blocks until the heap grows: it then grows by the reserve at once.
    const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
    void* blocks[MAX_BLOCKS] = {};
    int taken = 0;
    while (taken < MAX_BLOCKS && reinterpret_cast<uintptr_t>(sbrk(0)) == before)
        blocks[taken++] = std::malloc(BLOCK);
    const uintptr_t after = reinterpret_cast<uintptr_t>(sbrk(0));
    for (int i = 0; i < taken; ++i)
        std::free(blocks[i]);
    mallopt(M_TOP_PAD, static_cast<int>(DEFAULT_TOP_PAD));
    // Only whole large pages inside the new part; the kernel fills them on first touch.
    const uintptr_t start = (before + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    const uintptr_t end = after & ~(LARGE_PAGE - 1);
    if (after == before || end <= start)
        return 0;
    if (madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) != 0)
        return 0;
    return end - start;
#else
    return 0;
#endif
}

} // namespace engine
