// Templates at boot: parsing the first platform's, reading a template's JSON with the quick reader
// and with nlohmann's, and building the trees of one ground tile from the shipped tree template (a
// boot builds some 1,500 of them).

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/QuickJson.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Node.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

void BM_ParsePlatformTemplate(benchmark::State& state) {
    engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
    const auto text = engine::AssetStore::ReadText("Prefab/Modles/Platform_1.json");
    if (!text) {
        state.SkipWithError("Prefab/Modles/Platform_1.json is missing");
        return;
    }
    std::string error;
    for (auto _ : state) {
        auto parsed = engine::ParseTemplate("Prefab/Modles/Platform_1.json", *text, error);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_ParsePlatformTemplate)->Unit(benchmark::kMicrosecond);

// The JSON under the parse above, read by the quick reader templates use and by nlohmann's own.
void BM_ReadTemplateJson(benchmark::State& state) {
    engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
    const auto text = engine::AssetStore::ReadText("Prefab/Modles/Worker.json");
    if (!text) {
        state.SkipWithError("Prefab/Modles/Worker.json is missing");
        return;
    }
    const bool quick = state.range(0) != 0;
    state.SetLabel(quick ? "quick reader" : "nlohmann");
    for (auto _ : state) {
        nlohmann::json document;
        if (quick)
            engine::ReadQuickJson(*text, document);
        else
            document = nlohmann::json::parse(*text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_ReadTemplateJson)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One tile's worth of trees built in one world's look (as the forest grows them) and destroyed
// again, from a store that keeps the template and with one tree left standing throughout.
void BM_TreesOfATile(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
    engine::Engine engine;
    engine::ComponentRegistry registry;
    engine::RegisterEngineComponents(registry);
    engine::TemplateStore store(registry);
    constexpr int TREES = 54;
    // Holds the meshes, as the rest of the forest does at boot.
    const auto tree = store.Load("Prefab/Modles/tree_1");
    constexpr const char* LOOK = "Pine Forest";
    engine::Node* keeper = tree ? store.Instantiate(*tree, LOOK, nullptr) : nullptr;
    if (!keeper) {
        state.SkipWithError("Prefab/Modles/tree_1.json does not build");
        return;
    }
    std::vector<engine::Node*> trees;
    for (auto _ : state) {
        for (int i = 0; i < TREES; ++i)
            trees.push_back(store.Instantiate(*tree, LOOK, nullptr));
        state.PauseTiming();
        for (engine::Node* copy : trees)
            if (copy)
                copy->DestroyImmediate();
        trees.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * TREES);
}
BENCHMARK(BM_TreesOfATile)->Unit(benchmark::kMicrosecond);

} // namespace
