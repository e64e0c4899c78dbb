/*
 * Routes the global new and delete operators through malloc and free while two process-wide
 * atomics follow the heap. Counted records every fresh block and Release takes it back, both
 * sizing it with malloc_usable_size, so a freed block subtracts what it added. The allocation
 * count only grows.
 */
#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
std::atomic<size_t> g_allocations{0};
std::atomic<int64_t> g_liveBytes{0};

// A null result throws before either counter changes, so failed requests are not counted.
void* Counted(void* p) {
    if (!p)
        throw std::bad_alloc();
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void Release(void* p) {
    if (!p)
        return;
    // The size has to be read before free, while the block is still valid.
    g_liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
} // namespace

size_t bench::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
int64_t bench::LiveBytes() { return g_liveBytes.load(std::memory_order_relaxed); }

// malloc(0) may return null, which Counted would turn into bad_alloc.
void* operator new(std::size_t size) { return Counted(std::malloc(size ? size : 1)); }
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    const auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
    // 128.
    return Counted(std::aligned_alloc(a, (size + a - 1) / a * a));
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
