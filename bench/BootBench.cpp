// The game's boot, from the engine's creation to the first frame of play: a first launch (no save)
// and a restart over the save the previous launch left. Neither the process's own start nor the
// teardown is in it (the long run, tools/long-run.sh, reports the boot as a player meets it).

#include "core/GameStateMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/GameReset.h"
#include "game/Launch.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>

namespace {

bool Playing() {
    return GameStateMgr::HasInstance() && GameStateMgr::Instance().curState == GameState::Main;
}

// Boots once over the save folder; returns the seconds it took. The game is reset afterwards (the
// reset also forgets the folders, so they are set for every boot).
double Boot(const std::filesystem::path& save, int& frames) {
    engine::Paths::SetSaveDir(save);
    engine::Paths::SetAssetsDir(FF_BUILD_ASSETS_DIR); // the sounds are generated there
    const auto start = std::chrono::steady_clock::now();
    auto engine = std::make_unique<engine::Engine>();
    engine::Node::Create("Launch")->AddComponent<Launch>();
    frames = 0;
    while (!Playing() && frames < 600) {
        engine->Frame(1.0 / 60.0);
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    engine.reset();
    ResetGame();
    return seconds;
}

void BM_Boot(benchmark::State& state, bool restart) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    const auto save = std::filesystem::temp_directory_path() / "ff-bench-boot";
    std::filesystem::remove_all(save);
    int frames = 0;
    if (restart)
        Boot(save, frames); // the save a first launch leaves
    for (auto _ : state) {
        if (!restart)
            std::filesystem::remove_all(save);
        state.SetIterationTime(Boot(save, frames));
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(save);
}
BENCHMARK_CAPTURE(BM_Boot, FirstLaunch, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Boot, Restart, true)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
