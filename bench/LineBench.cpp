// The busy factory: the booted game on a save with all ten floors of factory 1 built, the line kept
// full, ten workers walking, the forest around. One headless frame (time and heap allocations per
// frame), the same frame drawn at 540 × 960 under llvmpipe (LP_NUM_THREADS defaults to 2; pin the
// process with taskset -c 0,1 for the target's figure), and the navigation rebuild of a platform
// step change.

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PrefStore.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Camera.h"
#include "game/Launch.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/PlatformCar.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

struct BusyFactory {
    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::FrameRenderer> frame;
    bool drawable = false;
    long long frames = 0;

    BusyFactory() {
        engine::Log::SetLevel(engine::LogLevel::Error);
        setenv("LP_NUM_THREADS", "2", 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            window = SDL_CreateWindow("bench", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL);
            context = window ? SDL_GL_CreateContext(window) : nullptr;
            if (context)
                SDL_GL_SetSwapInterval(0);
        }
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
        if (context) {
            renderer = std::make_unique<engine::GlRenderer>();
            frame = std::make_unique<engine::FrameRenderer>(*renderer);
            frame->SetViewProvider([](int, int) -> std::optional<engine::RenderView> {
                const engine::Camera* camera = engine::Camera::Main();
                if (!camera)
                    return std::nullopt;
                return engine::RenderView{
                    camera->ViewMatrix(), camera->ProjectionMatrix(), {0, 0, WIDTH, HEIGHT}};
            });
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

} // namespace
