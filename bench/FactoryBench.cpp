// FactoryMgr.Update over all thirty factories, one call per frame: time and heap allocations per
// frame. The current world is busy: every floor of its factories built except the timed ones,
// whose construction timers run (the once-per-second check included), and the speed boost is on.
// A second case adds the auto-collect window, which empties four stores into the wallet once a
// second.

#include "AllocCounter.h"

#include "config/RefDataMgr.h"
#include "config/RefFloor.h"
#include "core/CoDelegator.h"
#include "core/Send.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/OfflineMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/time/Time.h"
#include "game/BootTable.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The economy, built once per process in a throw-away save folder.
void PrepareEconomy() {
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    engine::Log::SetLevel(engine::LogLevel::Warning);
    const auto saveDir =
        std::filesystem::temp_directory_path() / ("ff-factory-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(saveDir);
    engine::Paths::SetSaveDir(saveDir);
    engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
    static engine::Engine engine; // routines need a scheduler; kept for the process
    if (RefFloor::cacheMap.Empty())
        CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
    BootTable::RunOnly({"CurrencyMgr", "CEOMgr", "UpgradeMgr", "BoostMgr", "OfflineMgr", "FactoryMgr"});
    FactoryMgr& factories = FactoryMgr::Instance();
    CurrencyMgr::Instance().Gold(1e300);
    for (int id = 1; id <= 4; ++id) {
        FactoryInfo* factory = factories.GetFactoryInfoFromID(id);
        factory->SetPlatformLv(3);
        for (const auto& floor : factory->FloorDic()) {
            if (floor->TotalUnlockTime > 0.0f)
                floor->TryUnlock(false, false, true); // timer starts and keeps running
            else
                floor->UpgradeSuccess();
        }
    }
    Send::SendMsg(SendType::OpenBoost);
}

void RunFrames(benchmark::State& state) {
    FactoryMgr& factories = FactoryMgr::Instance();
    const size_t allocationsBefore = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        engine::Time::BeginFrame(1.0 / 60.0);
        factories.Update();
        // Keep the windows open however long the run: they would close after 300 and 600 s.
        factories.boostTime = 0.0f;
        if (factories.collectTime > 500.0f) {
            factories.collectTime -= 400.0f;
            factories.lastCollectTime -= 400.0f;
        }
        ++frames;
    }
    const size_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1));
}

void BM_FactoryMgrUpdate(benchmark::State& state) {
    PrepareEconomy();
    FactoryMgr::Instance().AutoCollect = false;
    RunFrames(state);
}
BENCHMARK(BM_FactoryMgrUpdate);

void BM_FactoryMgrUpdateWithAutoCollect(benchmark::State& state) {
    PrepareEconomy();
    Send::SendMsg(SendType::OpenAutoCollect);
    RunFrames(state);
    FactoryMgr::Instance().AutoCollect = false;
}
BENCHMARK(BM_FactoryMgrUpdateWithAutoCollect);

} // namespace
