// The heap prepared before the boot: its reserve is advised for large pages, and the small
// allocations a boot makes by the thousand are served from it.
#include "engine/platform/Heap.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Mapping {
    uintptr_t start = 0, end = 0;
    std::string flags; // the VmFlags line
};

std::vector<Mapping> Mappings() {
    std::vector<Mapping> out;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    while (std::getline(smaps, line)) {
        const size_t dash = line.find('-');
        if (dash != std::string::npos && dash > 0 && line.find(' ') > dash &&
            line.find_first_not_of("0123456789abcdef") == dash) {
            Mapping m;
            m.start = std::stoull(line.substr(0, dash), nullptr, 16);
            m.end = std::stoull(line.substr(dash + 1, line.find(' ') - dash - 1), nullptr, 16);
            out.push_back(m);
        } else if (line.rfind("VmFlags:", 0) == 0 && !out.empty()) {
            out.back().flags = line;
        }
    }
    return out;
}

bool AdvisedHuge(uintptr_t address) {
    for (const Mapping& m : Mappings())
        if (address >= m.start && address < m.end)
            return m.flags.find(" hg") != std::string::npos;
    return false;
}

} // namespace

TEST(HeapTest, TheReserveTakesLargePagesAndServesSmallAllocations) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is left as it is here";
#else
    std::string modes;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), modes);
    if (modes.empty() || modes.find("[never]") != std::string::npos)
        GTEST_SKIP() << "this system gives no large pages";
    if (!engine::HeapPreparable())
        GTEST_SKIP() << "the heap is not the C library's own here";
    const size_t given = engine::PrepareHeap();
    ASSERT_GT(given, 0u) << "large pages are offered (" << modes << ")";
    EXPECT_GE(given, engine::HEAP_RESERVE / 2);
    // Blocks the size of scene nodes, as many as a forest makes: once the free chunks the heap
    // already held are used up, they are cut from the reserve, in large pages.
    constexpr size_t BLOCK = 300;
    const struct mallinfo2 info = mallinfo2();
    const size_t count = (info.fordblks - info.keepcost) / BLOCK + engine::HEAP_RESERVE / 4 / BLOCK;
    std::vector<void*> blocks;
    blocks.reserve(count);
    for (size_t i = 0; i < count; ++i)
        blocks.push_back(std::malloc(BLOCK));
    EXPECT_TRUE(AdvisedHuge(reinterpret_cast<uintptr_t>(blocks.back())));
    EXPECT_FALSE(AdvisedHuge(reinterpret_cast<uintptr_t>(&blocks))) << "the stack is left alone";
    for (void* block : blocks)
        std::free(block);
#endif
}
