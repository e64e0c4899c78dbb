// forest-factory: flags, the host, the boot component, the run.

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Host.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SdlHost.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/time/WallClock.h"
#include "game/Launch.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        self = std::filesystem::absolute(argv0, error);
    return self.parent_path();
}

std::filesystem::path DefaultAssetsDir(const char* argv0) {
    const auto beside = ExecutableDir(argv0) / "assets";
    if (std::filesystem::is_directory(beside))
        return beside;
    return FF_SOURCE_ASSETS_DIR;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto exitCode = ParseOptions(argc, argv, options))
        return *exitCode;

    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(options.logLevel, level);
    engine::Log::SetLevel(level);

    engine::Random::Shared().Seed(options.seed);
    if (!options.saveDir.empty())
        engine::Paths::SetSaveDir(options.saveDir);
    engine::Paths::SaveDir(); // created now, so a folder that cannot be made is reported at once
    engine::Paths::SetAssetsDir(options.assetsDir.empty() ? DefaultAssetsDir(argv[0])
                                                          : std::filesystem::path(options.assetsDir));
    if (!options.lang.empty())
        engine::SystemLanguage::Override(options.lang);
    if (options.clockStart)
        engine::WallClock::SetCurrent(
            std::make_unique<engine::VirtualWallClock>(*options.clockStart * 1000, options.clockSpeed));
    if (options.headless && !std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 0);

    engine::HostOptions hostOptions;
    hostOptions.fixedStep = options.dt;
    hostOptions.maxFrames = options.frames;
    hostOptions.maxSeconds = options.seconds;
    hostOptions.recordFrameTimes = options.benchmark;

    engine::Engine engine;
    engine::Node::Create("Launch")->AddComponent<Launch>();

    std::unique_ptr<engine::Host> host;
    engine::GlRenderer renderer;
    engine::FrameRenderer frame(renderer);
    if (options.headless) {
        host = std::make_unique<engine::HeadlessHost>();
        if (!options.screenshot.empty())
            engine::Log::Info("Screenshot not written: headless runs draw nothing (" + options.screenshot +
                              ")");
    } else {
        auto sdl = std::make_unique<engine::SdlHost>();
        sdl->SetDrawFunction([&frame](int width, int height) { frame.Draw(width, height); });
        if (!options.screenshot.empty())
            sdl->SetLastFrameFunction([&frame, &options](int, int) { frame.Capture(options.screenshot); });
        host = std::move(sdl);
    }
    const int code = host->Run(engine, hostOptions);
    if (options.benchmark)
        std::cout << host->Stats().Report() << std::endl;
    return code;
}
