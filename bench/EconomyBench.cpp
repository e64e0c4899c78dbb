// The multipliers the factory models read on every payment and every refresh: the boost total,
// the research sum over every item, and the CEO sum; and one wallet change (save write and two
// messages). Time and heap allocations per call.

#include "AllocCounter.h"

#include "config/RefDataMgr.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/BootTable.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

int BenchWorld() {
    return 100;
}

// Tables loaded and the managers started once per process, over a save folder of their own.
// The folder goes when the process ends, after the save store's last commit.
void StartEconomy() {
    struct Economy {
        Economy() {
            engine::Log::SetLevel(engine::LogLevel::Error);
            dir = std::filesystem::temp_directory_path() / ("ff-economy-bench-" + std::to_string(getpid()));
            std::filesystem::create_directories(dir);
            engine::Paths::SetSaveDir(dir);
            engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
            {
                engine::Engine engine;
                engine.Routines().Start(RefDataMgr::Instance().Init());
            }
            UpgradeMgr::SetCurWorldSource(&BenchWorld);
            BootTable::RunOnly({"CurrencyMgr", "CEOMgr", "UpgradeMgr", "BoostMgr"});
            BoostMgr::Instance().AddTime(BoostType::Boost_x2, 3600);
            BoostMgr::Instance().AddTime(BoostType::Boost_x5, 3600);
        }
        ~Economy() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
        std::filesystem::path dir;
    };
    static Economy economy;
}

template <class Call> void Measure(benchmark::State& state, Call call) {
    StartEconomy();
    const size_t before = bench::AllocationCount();
    for (auto _ : state)
        call();
    state.counters["allocs/call"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_BoostTotalMul(benchmark::State& state) {
    Measure(state, [] { benchmark::DoNotOptimize(BoostMgr::Instance().GetTotalMul()); });
}
BENCHMARK(BM_BoostTotalMul);

// Summed over the 46 research items, as every floor refresh asks for several effects.
void BM_ResearchProfit(benchmark::State& state) {
    Measure(state,
            [] { benchmark::DoNotOptimize(UpgradeMgr::Instance().GetProfit(ProfitType::ProductPrice)); });
}
BENCHMARK(BM_ResearchProfit);

void BM_CEOTypeAddition(benchmark::State& state) {
    Measure(state,
            [] { benchmark::DoNotOptimize(CEOMgr::Instance().GetTypeAddition(CEOSkillType::Profits)); });
}
BENCHMARK(BM_CEOTypeAddition);

// A collect: rounding, the save write of "Gold" and the GoldChange and MissionValueAdd messages.
void BM_WalletAddCoin(benchmark::State& state) {
    Measure(state, [] { CurrencyMgr::Instance().AddCoin(1234.0); });
}
BENCHMARK(BM_WalletAddCoin);

} // namespace
