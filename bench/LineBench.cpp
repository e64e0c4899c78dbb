// The busy factory: the booted game on a save with all ten floors of factory 1 built, the line kept
// full, ten workers walking, the forest around. One headless frame (time and heap allocations per
// frame), the same frame drawn at 540 × 960 under llvmpipe (LP_NUM_THREADS defaults to 2; pin the
// process with taskset -c 0,1 for the target's figure), the navigation rebuild of a platform
// step change, and the frame that saves a second of play against the frames that do not.

#include "AllocCounter.h"
#include "OffscreenGlWindow.h"
#include "core/Subscriptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PrefStore.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlRenderer.h"
#include "game/Launch.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/PlatformCar.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

struct BusyFactory {
    OffscreenGlWindow gl{WIDTH, HEIGHT};
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::FrameRenderer> frame;
    bool drawable = false;
    long long frames = 0;

    BusyFactory() {
        engine::Log::SetLevel(engine::LogLevel::Error);
        const auto save =
            std::filesystem::temp_directory_path() / ("ff-bench-line-" + std::to_string(::getpid()));
        std::filesystem::remove_all(save);
        std::filesystem::create_directories(save);
        {
            engine::PrefStore store;
            store.Open(save / "prefs.sqlite3");
            store.SetInt("Factory_Platform_Lv_1", 3);
            for (int f = 1; f <= 10; ++f)
                store.SetInt("FLOOR_LEVEL_" + std::to_string(f) + "_1", 1);
            store.Flush();
        }
        engine::Paths::SetSaveDir(save);
        engine::Paths::SetAssetsDir(FF_BUILD_ASSETS_DIR); // the build copy: fonts and sounds too
        engine = std::make_unique<engine::Engine>();
        engine::Node::Create("Launch")->AddComponent<Launch>();
        if (gl.Ok()) {
            renderer = std::make_unique<engine::GlRenderer>();
            frame = std::make_unique<engine::FrameRenderer>(*renderer);
            frame->SetViewProvider(engine::FrameRenderer::MainCameraView);
        }
        // Boot, then ten minutes of work: every worker on its round, and the pools and tween slots
        // grown to what the busy factory needs, so the frames measured are the steady state.
        for (int i = 0; i < 60 * 60 * 10; ++i)
            Step();
        drawable = frame && Platform();
    }

    PlatformCar* Platform() const {
        FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
        return view ? view->platformCar : nullptr;
    }

    // One frame; the line is kept full with a wood item every half second on top of the forest's.
    void Step() {
        if (++frames % 30 == 0)
            if (PlatformCar* platform = Platform())
                platform->ProductItem(false);
        engine->Frame(1.0 / 60.0); // the boot's per-frame update drives the factory view
    }
};

BusyFactory& Factory() {
    static BusyFactory factory;
    return factory;
}

void Counters(benchmark::State& state, BusyFactory& f, size_t allocations) {
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (PlatformCar* platform = f.Platform()) {
        state.counters["onLine"] = static_cast<double>(platform->inUseProductList.size());
        state.counters["pops"] = static_cast<double>(platform->earnProxyList.size());
        state.counters["floors"] = static_cast<double>(platform->floorViewDic.size());
    }
}

void BM_BusyFactoryHeadlessFrame(benchmark::State& state) {
    BusyFactory& f = Factory();
    const size_t before = bench::AllocationCount();
    for (auto _ : state)
        f.Step();
    Counters(state, f, bench::AllocationCount() - before);
}
BENCHMARK(BM_BusyFactoryHeadlessFrame)->MinTime(2.0);

void BM_BusyFactoryRenderedFrame(benchmark::State& state) {
    BusyFactory& f = Factory();
    if (!f.drawable) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    f.frame->Settings() = FactoryViewMgr::Instance().GetRenderSettings();
    const uint64_t uploadsBefore = f.renderer->Stats().uiUploads;
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        f.Step();
        f.frame->Draw(WIDTH, HEIGHT);
        f.renderer->Finish();
    }
    Counters(state, f, bench::AllocationCount() - before);
    // How often the HUD's quads really change from one frame to the next.
    state.counters["uiUploads/frame"] = static_cast<double>(f.renderer->Stats().uiUploads - uploadsBefore) /
                                        static_cast<double>(state.iterations());
}
BENCHMARK(BM_BusyFactoryRenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The workers stop, the graph of the third platform step is rebuilt, the workers go on.
void BM_BusyFactoryNavigationRebuild(benchmark::State& state) {
    BusyFactory& f = Factory();
    FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
    if (!view) {
        state.SkipWithError("no factory view");
        return;
    }
    for (auto _ : state)
        view->SetAstarPath();
    (void)f;
}
BENCHMARK(BM_BusyFactoryNavigationRebuild)->Unit(benchmark::kMillisecond);

// A second of busy play, 60 frames timed one by one; the manual time is the frame that saved (every
// SaveGame handler and the commit, on the main thread). The argument is the number of keys changed
// besides what the second's play changes, as a long game's bigger store would (a save commits only
// changed keys): 0 is the steady state.
void BM_BusyFactorySaveFrame(benchmark::State& state) {
    BusyFactory& f = Factory();
    struct SaveSpy {
        bool saved = false;
        size_t dirty = 0;
        void OnSaveGame(MsgArgs) {
            saved = true;
            dirty = LocalSave::Instance().Store().DirtyCount(); // subscribed last: after the game's handlers
        }
        Subscriptions subscriptions;
    } spy;
    spy.subscriptions.Add<&SaveSpy::OnSaveGame>(SendType::SaveGame, &spy);
    std::vector<std::string> extra;
    for (int64_t i = 0; i < state.range(0); ++i)
        extra.push_back("BenchExtraKey_" + std::to_string(i));
    double otherMillis = 0, worstSave = 0;
    long long others = 0, saves = 0, dirty = 0, round = 0, slow = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        ++round;
        for (size_t i = 0; i < extra.size(); ++i)
            LocalSave::SetString(
                extra[i], SaveFormat::FormatWhole(static_cast<double>(round) * 1e9 + static_cast<double>(i)));
        double saveSeconds = 0;
        for (int frame = 0; frame < 60; ++frame) {
            spy.saved = false;
            const auto begin = Clock::now();
            f.Step();
            const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
            if (spy.saved) {
                saveSeconds += seconds;
                ++saves;
                dirty += static_cast<long long>(spy.dirty);
            } else {
                otherMillis += seconds * 1000.0;
                ++others;
            }
        }
        worstSave = std::max(worstSave, saveSeconds * 1000.0);
        if (saveSeconds > 0.002)
            ++slow;
        state.SetIterationTime(saveSeconds);
    }
    state.counters["saves"] = static_cast<double>(saves);
    state.counters["dirtyKeys/save"] = saves ? static_cast<double>(dirty) / static_cast<double>(saves) : 0.0;
    state.counters["otherFrame_ms"] = others ? otherMillis / static_cast<double>(others) : 0.0;
    state.counters["worstSaveFrame_ms"] = worstSave;
    state.counters["savesOver2ms"] = static_cast<double>(slow);
    state.counters["storeKeys"] = static_cast<double>(LocalSave::Instance().Store().KeyCount());
}
BENCHMARK(BM_BusyFactorySaveFrame)
    ->Arg(0)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
