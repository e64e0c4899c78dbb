// The object pool: a parked tree handed out and returned again, the cycle behind every tile of
// forest and every product on the line.

#include "AllocCounter.h"
#include "core/ObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A tree-sized template: a root with a few parts, in a folder of its own.
std::filesystem::path WriteTreeTemplate() {
    const auto dir = std::filesystem::temp_directory_path() / ("ff_pool_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Prefab/Modles");
    std::ofstream(dir / "Prefab/Modles/tree_bench.json")
        << R"({"name": "tree_bench", "children": [{"name": "Tree", "children": [{"name": "Leaves"}]},
             {"name": "Trunk", "active": false}, {"name": "Shadow"}]})";
    return dir;
}

void BM_PoolRecycleAndGet(benchmark::State& state) {
    const auto dir = WriteTreeTemplate();
    const auto previousAssets = engine::Paths::AssetsDir();
    engine::Paths::SetAssetsDir(dir);
    {
        engine::Engine engine;
        ObjectPool& pool = ObjectPool::Instance();
        pool.Init();
        engine::Node* tile = engine::Node::Create("Tile");
        // A working set like one forest tile's trees.
        std::vector<engine::Node*> trees;
        for (int i = 0; i < 50; ++i)
            trees.push_back(pool.Get("Modles", "tree_bench", tile, true));
        size_t next = 0;
        const size_t before = bench::AllocationCount();
        for (auto _ : state) {
            engine::Node*& tree = trees[next];
            pool.Recycle(tree, true);
            tree = pool.Get("Modles", "tree_bench", tile, true);
            benchmark::DoNotOptimize(tree);
            next = (next + 1) % trees.size();
        }
        state.counters["allocs/cycle"] = benchmark::Counter(
            static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    }
    engine::Paths::SetAssetsDir(previousAssets);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PoolRecycleAndGet);

} // namespace
