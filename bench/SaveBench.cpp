// The save store: opening a saved game's store at boot (checks, keys, backup), the commit of a
// typical batch of changed keys, and the in-memory get and set that every persisted property
// setter pays.

#include "AllocCounter.h"

#include "engine/core/Log.h"
#include "engine/platform/PrefStore.h"
#include "save/SaveFormat.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int DIRTY_KEYS = 200;

// A store in a fresh folder under the temp dir, removed afterwards.
struct BenchStore {
    BenchStore() {
        engine::Log::SetLevel(engine::LogLevel::Error);
        dir = std::filesystem::temp_directory_path() / ("ff-save-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store.Open(dir / "prefs.sqlite3");
    }
    ~BenchStore() {
        store.Close();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    engine::PrefStore store;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("FLOOR_LEVEL_" + std::to_string(i % 300 + 1) + "_" + std::to_string(i / 10 + 1));
    return keys;
}

// A boot's open of a store of 100 keys with its backup beside it, and the close at exit.
void BM_SaveOpenAndClose(benchmark::State& state) {
    BenchStore bench;
    const auto keys = Keys(100);
    for (size_t i = 0; i < keys.size(); ++i)
        bench.store.SetInt(keys[i], static_cast<int>(i));
    bench.store.Close();
    for (auto _ : state) {
        if (!bench.store.Open(bench.dir / "prefs.sqlite3") || bench.store.KeyCount() != keys.size())
            state.SkipWithError("the store did not open with its keys");
        bench.store.Close();
    }
}
BENCHMARK(BM_SaveOpenAndClose)->Unit(benchmark::kMicrosecond);

// 200 changed keys (half ints, half money strings) committed in one transaction.
void BM_SaveFlush200DirtyKeys(benchmark::State& state) {
    BenchStore bench;
    const auto keys = Keys(DIRTY_KEYS);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < DIRTY_KEYS; ++i) {
            if (i % 2 == 0)
                bench.store.SetInt(keys[static_cast<size_t>(i)], round + i);
            else
                bench.store.SetString(keys[static_cast<size_t>(i)], SaveFormat::FormatWhole(round * 1e9 + i));
        }
        state.ResumeTiming();
        if (!bench.store.Flush())
            state.SkipWithError("flush failed");
    }
    state.counters["keys/flush"] = DIRTY_KEYS;
}
BENCHMARK(BM_SaveFlush200DirtyKeys)->Unit(benchmark::kMicrosecond);

// A Get and a Set of an existing int key, in memory; reports heap allocations per Set.
void BM_SaveGetSetInt(benchmark::State& state) {
    BenchStore bench;
    const auto keys = Keys(DIRTY_KEYS);
    for (const auto& key : keys)
        bench.store.SetInt(key, 0);
    bench.store.Flush();
    size_t i = 0;
    int value = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        const std::string& key = keys[i];
        value = bench.store.GetInt(key, 0) + 1;
        bench.store.SetInt(key, value);
        i = (i + 1) % keys.size();
        if (i == 0)
            bench.store.Update(0); // no deadline reached: memory only
    }
    benchmark::DoNotOptimize(value);
    state.counters["allocs/set"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveGetSetInt);

// The same for a money string of the "0" pattern, formatted on every Set as the wallet does.
void BM_SaveGetSetMoneyString(benchmark::State& state) {
    BenchStore bench;
    bench.store.SetString("Gold", "200");
    double gold = 200;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        gold = SaveFormat::ParseDoubleOr(*bench.store.FindString("Gold"), 0) + 1234567.0;
        bench.store.SetString("Gold", SaveFormat::FormatWhole(gold));
    }
    benchmark::DoNotOptimize(gold);
    state.counters["allocs/set"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveGetSetMoneyString);

} // namespace

