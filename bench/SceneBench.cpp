// The factory scene: one headless frame of the platform driving through a full forest (steady
// frames, frames that fell a tree and frames that enter a tile, told apart), and one rendered frame
// of the real scene at 540 x 960 under Mesa's llvmpipe, split into CPU work and waiting for the
// rasteriser. Run the rendered one pinned to two cores: taskset -c 0,1 (LP_NUM_THREADS=2 is set).

#include "AllocCounter.h"
#include "OffscreenGlWindow.h"
#include "config/RefDataMgr.h"
#include "core/CoDelegator.h"
#include "economy/FactoryMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlRenderer.h"
#include "game/BootTable.h"
#include "game/CameraHooksInstall.h"
#include "game/GameComponents.h"
#include "scene/CameraCtrl.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/GroundView.h"
#include "scene/PlatformCar.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// The step each frame is given, whatever time it really took: 36,000 iterations are 600 s of game
// time, and 600 settling frames are 10 s.
constexpr float DT = 1.0f / 60.0f;

// Named by process id, so two runs at once keep apart, while each call within one process gets the
// same folder.
std::filesystem::path TempSave() {
    auto dir = std::filesystem::temp_directory_path() / ("ff-scene-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The game's scene without windows: tables, the managers up to the factories, the view manager.
struct SceneRig {
    // A pointer, so the constructor can set the log level and both folders before the engine is
    // created.
    std::unique_ptr<engine::Engine> engine;
    explicit SceneRig(const std::filesystem::path& assets) {
        engine::Log::SetLevel(engine::LogLevel::Off);
        engine::Paths::SetSaveDir(TempSave());
        engine::Paths::SetAssetsDir(assets);
        engine = std::make_unique<engine::Engine>();
        // A fixed seed makes the shared generator start alike in each run; it comes before the
        // managers and views, which may already draw from it.
        engine::Random::Shared().Seed(7);
        RegisterGameComponents();
        CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
        BootTable::RunOnly({"ObjectPool", "ResetWorldMgr", "CurrencyMgr", "CEOMgr", "UpgradeMgr", "BoostMgr",
                            "OfflineMgr", "FactoryMgr"});
        InstallCameraHooks();
        FactoryViewMgr::Instance().Init();
        CameraCtrl::Instance().Init();
    }
    // The two managers are stepped by hand after the engine, so timing one call covers all three.
    void Frame() {
        engine->Frame(DT);
        FactoryMgr::Instance().Update();
        FactoryViewMgr::Instance().Update();
    }
    // Valid only once the view manager has a current view with its ground; looked up on each call,
    // so a change of view is followed.
    const GroundView& Ground() const { return *FactoryViewMgr::Instance().currentFactoryView->groundView; }
};

// Sorts its own copy, leaving the caller's order alone. An even count gives the upper middle: {1,
// 2, 3, 4} picks index 2, which is 3. Empty input gives 0, so a kind of frame that never occurred
// reports 0.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Ten minutes of driving per run, each frame timed and its allocations counted.
void BM_SceneFrameDriving(benchmark::State& state) {
    // Static, so a repeated call drives on in the same world instead of booting again; the
    // settling frames below run on each call.
    static SceneRig rig(FF_ASSETS_DIR);
    for (int i = 0; i < 600; ++i) // settle: first tile entries, the first felled trees
        rig.Frame();
    std::vector<double> steady, felling, entry;
    size_t steadyAllocs = 0, fellingAllocs = 0, entryAllocs = 0, zeroSteady = 0;
    for (auto _ : state) {
        const size_t tiles = rig.Ground().TilesMade();
        // Summed so that one comparison after the frame notices a change: 40 + 5 + 12 = 57 before
        // and 58 after marks a felling frame.
        const auto events =
            PlatformCar::s_treesFelled + PlatformCar::s_treesKnocked + PlatformCar::s_woodItems;
        const size_t allocs = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        rig.Frame();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // Read before the vectors below grow, so their own allocations are not charged to the
        // game.
        const size_t made = bench::AllocationCount() - allocs;
        const bool entered = rig.Ground().TilesMade() != tiles;
        const bool felled =
            PlatformCar::s_treesFelled + PlatformCar::s_treesKnocked + PlatformCar::s_woodItems != events;
        // Entry is tested first: a frame that both enters a tile and fells a tree counts as entry
        // only, which keeps the cost of new tiles out of the felling figures.
        if (entered) {
            entry.push_back(us);
            entryAllocs += made;
        } else if (felled) {
            felling.push_back(us);
            fellingAllocs += made;
        } else {
            steady.push_back(us);
            steadyAllocs += made;
            zeroSteady += made == 0 ? 1 : 0;
        }
    }
    state.counters["steady_median_us"] = Median(steady);
    state.counters["steady_allocs/frame"] =
        steady.empty() ? 0.0 : double(steadyAllocs) / double(steady.size());
    // Tells rare bursts from a steady trickle: one frame of 100 allocations among 100 averages 1
    // per frame, yet the share is 0.99.
    state.counters["steady_zero_alloc_share"] =
        steady.empty() ? 0.0 : double(zeroSteady) / double(steady.size());
    state.counters["felling_median_us"] = Median(felling);
    state.counters["felling_allocs/frame"] =
        felling.empty() ? 0.0 : double(fellingAllocs) / double(felling.size());
    state.counters["entry_median_us"] = Median(entry);
    state.counters["entry_allocs/frame"] = entry.empty() ? 0.0 : double(entryAllocs) / double(entry.size());
    state.counters["frames_steady"] = double(steady.size());
    state.counters["frames_felling"] = double(felling.size());
    state.counters["frames_entry"] = double(entry.size());
    state.counters["live_trees"] = double(rig.Ground().LiveTreeCount());
}
// A fixed count, so the distance driven does not depend on the machine's speed.
BENCHMARK(BM_SceneFrameDriving)->Iterations(36000)->Unit(benchmark::kMicrosecond);

// The real scene drawn through the game's camera into an offscreen GL context.
struct RenderedScene {
    // Declared first, so the context exists before the renderer and, as members are destroyed in
    // reverse, outlives it.
    OffscreenGlWindow gl{540, 960};
    std::unique_ptr<SceneRig> rig;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::FrameRenderer> frame;
    void (*finish)() = nullptr;
    bool ok = false;

    RenderedScene() {
        if (!gl.Ok())
            return;
        // Stays null if the lookup fails, and the benchmark then skips.
        finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        engine::Screen::SetSize(540, 960);
        // The build's assets hold the fonts the HUD pass may ask for.
        rig = std::make_unique<SceneRig>(std::filesystem::path(FF_ASSETS_DIR) / ".." / "build" / "release" /
                                         "assets");
        renderer = std::make_unique<engine::GlRenderer>();
        frame = std::make_unique<engine::FrameRenderer>(*renderer);
        frame->SetViewProvider(engine::FrameRenderer::MainCameraView);
        // Needs the rig, whose constructor initialises the view manager.
        frame->Settings() = FactoryViewMgr::Instance().GetRenderSettings();
        for (int i = 0; i < 600; ++i)
            rig->Frame();
        // A trial draw: it decides whether the benchmark can run, and pays for first-use work
        // outside the timed loop.
        ok = frame->Draw(540, 960);
        // FF_SCENE_BENCH_PNG names a file for a picture of this first frame; unset or empty, none
        // is written.
        if (const char* png = std::getenv("FF_SCENE_BENCH_PNG"); ok && png && *png)
            frame->Capture(png);
    }
    // The frame renderer was built on a reference to the renderer, so it goes first; the rig and
    // the context follow as members.
    ~RenderedScene() {
        frame.reset();
        renderer.reset();
    }
};

void BM_SceneFrameRendered(benchmark::State& state) {
    static RenderedScene scene;
    if (!scene.ok || !scene.finish) {
        // This only marks the run as skipped; without the return, the loop would use a rig that
        // was never created.
        state.SkipWithError("no offscreen GL context");
        return;
    }
    std::vector<double> update, cpu, gpu;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.rig->Frame();
        const auto t1 = std::chrono::steady_clock::now();
        scene.frame->Draw(540, 960);
        const auto t2 = std::chrono::steady_clock::now();
        // Blocks until drawing is complete. The rasteriser's threads may already work during Draw,
        // so this measures only the wait that is left.
        scene.finish();
        const auto t3 = std::chrono::steady_clock::now();
        update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        cpu.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        gpu.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    }
    state.counters["update_median_ms"] = Median(update);
    state.counters["draw_cpu_median_ms"] = Median(cpu);
    state.counters["raster_wait_median_ms"] = Median(gpu);
    // These three describe the last frame drawn, not an average over the run.
    state.counters["visible"] = double(scene.frame->Queue().Stats().visible);
    state.counters["batches"] = double(scene.frame->Queue().Stats().batches);
    state.counters["triangles"] = double(scene.frame->Queue().Stats().triangles);
}
BENCHMARK(BM_SceneFrameRendered)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
