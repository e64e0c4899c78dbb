// Analytics: a game event (name and two values) from the game's facade to its JSON line in the
// save folder, as every floor unlock and prestige pays it.

#include "AllocCounter.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "services/MyEventManager.h"
#include "services/OstrelGames/AnalyticsManager.h"
#include "services/OstrelGames/OstrelLog.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace OstrelGames::Bundles::Internal;

void BM_AnalyticsEventToJsonLine(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    OstrelLog::Initialize(OstrelLogLevel::WARNING); // no "Sending event" line per event
    const auto dir =
        std::filesystem::temp_directory_path() / ("ff-services-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    engine::Paths::SetSaveDir(dir);
    auto service = std::make_unique<JsonlAnalyticsService>();
    service->Log().SetSizeLimit(64 * 1024 * 1024);
    Analytics::AnalyticsManager::SetService(std::move(service));
    Analytics::AnalyticsManager::StartService(nullptr);

    const size_t allocationsBefore = bench::AllocationCount();
    int floor = 0;
    for (auto _ : state) {
        MyEventManager::Instance().TrackCustomEvent("PrestigeUp", {++floor % 300 + 1, 2});
    }
    state.counters["allocs/event"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    Analytics::AnalyticsManager::SetService(nullptr);
    std::filesystem::remove_all(dir);
    OstrelLog::Initialize(OstrelLogLevel::DEBUG);
}
BENCHMARK(BM_AnalyticsEventToJsonLine);

} // namespace
