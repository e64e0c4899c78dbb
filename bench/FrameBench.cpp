// One headless frame of the booted game, without drawing.

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/GameReset.h"
#include "game/Launch.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

void BM_HeadlessFrame(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    const auto save = std::filesystem::temp_directory_path() / "ff-bench-frame";
    std::filesystem::remove_all(save);
    engine::Paths::SetSaveDir(save);
    engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
    {
        engine::Engine engine;
        engine::Node::Create("Launch")->AddComponent<Launch>();
        for (int i = 0; i < 120; ++i) // boot and settle
            engine.Frame(1.0 / 60.0);
        const size_t before = bench::AllocationCount();
        for (auto _ : state)
            engine.Frame(1.0 / 60.0);
        state.counters["allocs/frame"] = benchmark::Counter(
            static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    }
    // The benchmark runs this function several times in one process: each run boots a fresh game.
    ResetGame();
}
BENCHMARK(BM_HeadlessFrame);

} // namespace
