// Loading the sixteen shipped tables, as the boot does in its first frame: time, heap
// allocations per load, and the heap the loaded records keep.

#include "AllocCounter.h"

#include "config/D2TableMgr.h"
#include "config/RefAchievement.h"
#include "config/RefBoost.h"
#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "config/RefDataMgr.h"
#include "config/RefFloor.h"
#include "config/RefLanguage.h"
#include "config/RefMap.h"
#include "config/RefMission.h"
#include "config/RefProduct.h"
#include "config/RefShop.h"
#include "config/RefSpin.h"
#include "config/RefTipGift.h"
#include "config/RefTipGuide.h"
#include "config/RefUnits.h"
#include "config/RefUpgrade.h"
#include "config/RefWorld.h"
#include "core/CoDelegator.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <benchmark/benchmark.h>

namespace {

void ClearTables() {
    RefFloor::cacheMap.Clear();
    RefProduct::cacheMap.Clear();
    RefUnits::cacheMap.Clear();
    RefWorld::cacheMap.Clear();
    RefMap::cacheMap.Clear();
    RefCEO::cacheMap.Clear();
    RefCEOSkill::cacheMap.Clear();
    RefBoost::cacheMap.Clear();
    RefShop::cacheMap.Clear();
    RefMission::cacheMap.Clear();
    RefSpin::cacheMap.Clear();
    RefUpgrade::cacheMap.Clear();
    RefAchievement::cacheMap.Clear();
    RefTipGift::cacheMap.Clear();
    RefTipGuide::cacheMap.Clear();
    RefLanguage::cacheMap.Clear();
}

// The whole RefDataMgr.Init: read the files, parse, fill the records. Info lines are not printed
// (the boot prints about 230 of them; terminal speed is not what is measured here).
void BM_LoadAllTables(benchmark::State& state) {
    engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
    engine::Log::SetLevel(engine::LogLevel::Warning);
    engine::Engine engine;
    uint64_t allocations = 0;
    int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearTables();
        const int64_t before = bench::LiveBytes();
        const uint64_t allocBefore = bench::AllocationCount();
        state.ResumeTiming();
        CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "Init");
        state.PauseTiming();
        allocations += bench::AllocationCount() - allocBefore;
        kept = bench::LiveBytes() - before;
        state.ResumeTiming();
    }
    state.counters["allocs_per_load"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["records_heap_KiB"] = benchmark::Counter(static_cast<double>(kept) / 1024.0);
    engine::Log::SetLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMicrosecond);

// Parsing alone, for the biggest table.
void BM_ParseLanguageTable(benchmark::State& state) {
    engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
    const auto text = engine::AssetStore::ReadText("refdata/language.txt");
    if (!text) {
        state.SkipWithError("language table missing");
        return;
    }
    for (auto _ : state) {
        D2Table table = D2TableMgr::LoadTableByText("language", *text, 2, 3);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text->size()));
}
BENCHMARK(BM_ParseLanguageTable)->Unit(benchmark::kMicrosecond);

} // namespace
