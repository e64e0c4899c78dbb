// The HUD's share of a frame with nothing changing (the windows' per-frame step and the UI draw
// list), and the research window's first opening (template instantiation) against a reopening.

#include "AllocCounter.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiRenderer.h"
#include "game/Launch.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace {

// The booted game with the first floor running, so the whole HUD shows.
struct BootedGame {
    engine::Engine engine;
    BootedGame() {
        engine::Log::SetLevel(engine::LogLevel::Error);
        // The save folder has one fixed name and is deleted before each boot, so no run starts
        // from progress an earlier one left. This has to happen before Launch is added and the
        // first frame runs.
        const auto save = std::filesystem::temp_directory_path() / "ff-bench-ui";
        std::filesystem::remove_all(save);
        engine::Paths::SetSaveDir(save);
        engine::Paths::SetAssetsDir(FF_BUILD_ASSETS_DIR);
        engine::Node::Create("Launch")->AddComponent<Launch>();
        engine.Frame(1.0 / 60.0);
        FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
        if (!factory->IsUnlock())
            factory->TryUnlockFactory();
        // Unlocks the floor at index 0 only while its level is 0, after its factory has been
        // unlocked. Both steps are skipped when already done.
        if (FloorInfo* floor = factory->GetFloorInfoFromIndex(0); floor->Level() == 0)
            floor->TryUnlock(false, false, false);
        // One second of game time, 60 frames of 1/60 s, passes before the constructor returns, so
        // work the unlocks start in that second stays out of the measurements.
        for (int i = 0; i < 60; ++i)
            engine.Frame(1.0 / 60.0);
    }
};

// Reads the counter at the moment of the call, so it belongs directly after the loop. The
// difference covers the whole loop: PauseTiming stops the clock, not this count, so allocations in
// paused sections are included. 300 allocations over 100 iterations report 3.
void ReportAllocs(benchmark::State& state, size_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_HudUpdate(benchmark::State& state) {
    BootedGame game;
    BaseWindow* main = WindowMgr::Instance().GetWindow("MainWindow");
    BaseWindow* top = WindowMgr::Instance().GetWindow("TopDataWindow");
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        // The two windows are stepped directly, without an engine frame, so only their own update
        // is timed.
        main->OnUpdate();
        top->OnUpdate();
    }
    ReportAllocs(state, before);
}
BENCHMARK(BM_HudUpdate);

void BM_HudUiBuild(benchmark::State& state) {
    BootedGame game;
    engine::UiDrawList list;
    engine::UiRenderer::Build(list); // glyphs and sprites rasterised once
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine::UiRenderer::Build(list);
        benchmark::DoNotOptimize(list);
    }
    ReportAllocs(state, before);
}
BENCHMARK(BM_HudUiBuild);

// Every iteration builds the window from its (parsed, cached) template, as a first opening does.
void BM_ResearchWindowFirstOpen(benchmark::State& state) {
    BootedGame game;
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        WindowMgr::Instance().OpenWindow("UpgradeWindow");
        game.engine.Frame(1.0 / 60.0); // the list places its rows
        // Closing and destroying the window is kept off the clock. The node has to go as well, or
        // the next pass would find a built window and measure a reopening.
        state.PauseTiming();
        BaseWindow* window = WindowMgr::Instance().GetWindow("UpgradeWindow");
        window->DoClose(false);
        window->GetNode()->DestroyImmediate();
        state.ResumeTiming();
    }
    ReportAllocs(state, before);
}
BENCHMARK(BM_ResearchWindowFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_ResearchWindowReopen(benchmark::State& state) {
    BootedGame game;
    // The window is built once before counting begins. Each pass then starts with it open, closes
    // it off the clock and ends with it open again, which the GetWindow call of the next pass
    // depends on.
    WindowMgr::Instance().OpenWindow("UpgradeWindow");
    game.engine.Frame(1.0 / 60.0);
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        state.PauseTiming();
        WindowMgr::Instance().GetWindow("UpgradeWindow")->DoClose(false);
        // The name is taken out of the open list by hand, so OpenWindow starts with a list that
        // does not hold it. std::erase does nothing if the name has already gone.
        std::erase(WindowMgr::Instance().openList, "UpgradeWindow");
        state.ResumeTiming();
        WindowMgr::Instance().OpenWindow("UpgradeWindow");
        game.engine.Frame(1.0 / 60.0);
    }
    ReportAllocs(state, before);
}
BENCHMARK(BM_ResearchWindowReopen)->Unit(benchmark::kMicrosecond);

} // namespace
