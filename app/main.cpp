// forest-factory: flags, the host, the boot component, the run.

#include "app/AssetsLocation.h"
#include "app/Options.h"
#include "app/bot/BotRunner.h"
#include "app/script/GameHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Sanitizers.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Heap.h"
#include "engine/platform/Host.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/SdlHost.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/time/WallClock.h"
#include "game/Launch.h"
#include "scene/FactoryViewMgr.h"
#include "ui/ServiceCardWindows.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

// Exit status when the save folder is in use by another running game.
constexpr int EXIT_INSTANCE_RUNNING = 3;

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        self = std::filesystem::absolute(argv0, error);
    return self.parent_path();
}

// 2027-01-15 08:00 UTC: any fixed start keeps bot runs the same under one seed.
constexpr int64_t BOT_CLOCK_START = 1800000000;

bool WriteFile(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "forest-factory: cannot write " << file << std::endl;
        return false;
    }
    return true;
}

bool WriteBotReport(bot::BotRunner& player, const Options& options) {
    player.Finish();
    std::cout << player.Report().Table() << std::flush;
    bool ok = true;
    if (!options.botReport.empty())
        ok = WriteFile(options.botReport, player.Report().Json()) && ok;
    if (!options.botCsv.empty())
        ok = WriteFile(options.botCsv, player.Report().Csv()) && ok;
    if (!options.botFigures.empty())
        ok = WriteFile(options.botFigures, player.Figures().Json()) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const auto launchedAt = std::chrono::steady_clock::now();
    engine::PrepareHeap();
    Options options;
    if (auto exitCode = ParseOptions(argc, argv, options))
        return *exitCode;

    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(options.logLevel, level);
    engine::Log::SetLevel(level);

    if (!options.headless) {
        std::string why;
        if (!engine::SdlHost::DisplayAvailable(why)) {
            std::cerr << "forest-factory: " << why << "; start it with --headless to run without a window"
                      << std::endl;
            return 1;
        }
    }

    engine::Random::Shared().Seed(options.seed);
    if (!options.saveDir.empty())
        engine::Paths::SetSaveDir(options.saveDir);
    // Created now, so a folder that cannot be made is reported at once.
    engine::Log::Info("Save folder: " + engine::Paths::SaveDir().string());
    // Two games on one save would overwrite each other's store and backup.
    if (engine::InstanceLock::Acquire(engine::Paths::SaveDir(), "instance.lock") ==
        engine::InstanceLock::Result::Busy) {
        std::cerr << "forest-factory: another Forest Factory is already running with the save folder "
                  << engine::Paths::SaveDir().string()
                  << "; close it first, or give this one its own folder with --save-dir\n";
        return EXIT_INSTANCE_RUNNING;
    }
    std::string assetsProblem;
    engine::Paths::SetAssetsDir(
        FindAssetsDir(options.assetsDir,
                      AssetsCandidates(ExecutableDir(argv[0]), {FF_INSTALL_ASSETS_DIR, FF_SOURCE_ASSETS_DIR}),
                      assetsProblem));
    if (!assetsProblem.empty())
        engine::Log::Error(assetsProblem);
    engine::Log::Info("Assets folder: " + engine::Paths::AssetsDir().string());
    if (!options.lang.empty())
        engine::SystemLanguage::Override(options.lang);
    // The bot's sessions move the clock on while it is away, so it always plays on a virtual one.
    if (options.bot && !options.clockStart)
        options.clockStart = BOT_CLOCK_START;
    if (options.clockStart)
        engine::WallClock::SetCurrent(
            std::make_unique<engine::VirtualWallClock>(*options.clockStart * 1000, options.clockSpeed));
    // A player at a window sees the simulated ads take their time; headless runs keep them instant.
    ServiceCards::playerAtScreen = !options.headless;
    // A headless run plays nothing: starting even the dummy device costs a thread, and its join
    // at exit a buffer's length. Windowed runs open it now so the start-up log names the driver.
    if (options.headless)
        engine::Audio::Disable();
    else
        engine::Audio::Available();

    // Installed before SDL starts, which then leaves SIGINT and SIGTERM to these handlers.
    engine::QuitSignals::Install();

    engine::HostOptions hostOptions;
    hostOptions.fixedStep = options.dt;
    hostOptions.maxFrames = options.frames;
    hostOptions.maxSeconds = options.seconds;
    hostOptions.recordFrameTimes = options.benchmark;
    hostOptions.realTime = options.realTime;

    // The whole script is checked before the game starts.
    std::unique_ptr<engine::Host> host;
    std::optional<script::ScriptRunner> script;
    std::string pendingShot; // a script's screenshot, taken once the frame is drawn
    if (!options.script.empty()) {
        const bool handOver = options.bot;
        auto hooks = script::GameHooks(!options.headless, pendingShot, [&host, &script, handOver] {
            // With the bot, a script that played to its end hands the game over instead of ending it.
            if (handOver && script && script->Finished() && !script->QuitCalled() && !script->Failed())
                return;
            if (host)
                host->RequestQuit();
        });
        script.emplace(script::ScriptRunner::FromFile(options.script, std::move(hooks)));
        if (script->Failed()) {
            std::cerr << "forest-factory: script " << script->Message() << std::endl;
            return 1;
        }
    }

    std::optional<bot::BotRunner> player;
    if (options.bot) {
        bot::BotSettings settings;
        settings.seed = options.seed;
        settings.adRate = options.botAds;
        settings.sessionsText = options.botSessions;
        settings.launchedAt = launchedAt;
        if (!options.botSessions.empty())
            settings.sessions =
                *bot::ParseSessionPattern(options.botSessions).pattern; // checked with the flags
        std::string unused;
        auto gameReady = script::GameHooks(false, unused, {}).ready;
        player.emplace(settings, [gameReady, &script] {
            return gameReady() && (!script || (script->Finished() && !script->Failed()));
        });
    }

    engine::Engine engine;
    if (script) // before the host's input hooks, so injected events are this frame's
        script->Install(engine);
    if (player)
        player->Install(engine);
    engine::Node::Create("Launch")->AddComponent<Launch>();
    engine::GlRenderer renderer;
    engine::FrameRenderer frame(renderer);
    if (options.headless) {
        host = std::make_unique<engine::HeadlessHost>();
        engine::Log::Info("Video driver: none, no GL (headless)");
        if (!options.screenshot.empty())
            engine::Log::Info("Screenshot not written: headless runs draw nothing (" + options.screenshot +
                              ")");
    } else {
        auto sdl = std::make_unique<engine::SdlHost>();
        engine::FrameRenderer::SetLoadTarget(&frame); // the context is current from the host's start
        frame.SetViewProvider(engine::FrameRenderer::MainCameraView);
        sdl->SetDrawFunction([&frame, &pendingShot, &script](int width, int height) {
            frame.Settings() = FactoryViewMgr::Instance().GetRenderSettings();
            frame.Draw(width, height);
            if (!pendingShot.empty() && script) {
                script->ScreenshotWritten(frame.Capture(pendingShot));
                pendingShot.clear();
            }
        });
        if (!options.screenshot.empty())
            sdl->SetLastFrameFunction([&frame, &options](int, int) { frame.Capture(options.screenshot); });
        host = std::move(sdl);
    }
    int code = host->Run(engine, hostOptions);
    engine::FrameRenderer::SetLoadTarget(nullptr); // the host's context is gone
    if (engine.StopRequested())
        std::cerr << "forest-factory: " << engine.StopReason() << "\n";
    if (engine::QuitSignals::Received())
        engine::Log::Info("Quit on signal " + std::to_string(engine::QuitSignals::Signal()) +
                          "; the game was saved");
    if (script) {
        script->RunEnded();
        if (script->Failed()) {
            std::cerr << "forest-factory: script " << script->Message() << std::endl;
            code = 1;
        }
    }
    if (player && !WriteBotReport(*player, options))
        code = 1;
    engine::Audio::Shutdown();
    if (options.benchmark)
        std::cout << host->Stats().Report() << std::endl;
    // The run is over: the exit handlers still commit the store and close the logs, but the scene
    // and the engine are left to the system rather than freed node by node, a sixth of a short
    // headless run. Sanitizer builds tear everything down, so the teardown stays checked.
    if constexpr (!engine::SANITIZED_BUILD) {
        std::cout.flush();
        std::exit(code);
    }
    return code;
}
