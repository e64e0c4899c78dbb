// The heap prepared before the boot: its reserve is advised for large pages, and the small
// allocations a boot makes by the thousand are served from it.
#include "engine/platform/Heap.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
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
    std::string modes;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), modes);
    if (modes.empty() || modes.find("[never]") != std::string::npos)
        GTEST_SKIP() << "this system gives no large pages";
    if (!engine::HeapPreparable())
        GTEST_SKIP() << "the heap is not the C library's own here";
    const size_t given = engine::PrepareHeap();
    ASSERT_GT(given, 0u) << "large pages are offered (" << modes << ")";
    EXPECT_GE(given, engine::HEAP_RESERVE / 2);
    EXPECT_LE(given, engine::HEAP_RESERVE + (size_t{4} << 20));
    // Blocks the size of scene nodes, as many as a forest makes: most land in advised memory.
    std::vector<void*> blocks;
    size_t advised = 0;
    for (int i = 0; i < 20000; ++i) {
        blocks.push_back(std::malloc(300));
        if (i % 1000 == 999 && AdvisedHuge(reinterpret_cast<uintptr_t>(blocks.back())))
            ++advised;
    }
    for (void* block : blocks)
        std::free(block);
    EXPECT_GE(advised, 15u) << "of 20 samples";
}
