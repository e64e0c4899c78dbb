// 500 tweens running at once, the busiest the factory gets (products hopping, pulses, shakes,
// window fades): time per frame and heap allocations per frame once everything is running.
#include "AllocCounter.h"

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/IColorTarget.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

struct Swatch : engine::IColorTarget {
    glm::vec4 color{1.0f};
    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& rgba) override { color = rgba; }
};

constexpr int TWEEN_COUNT = 500;

// Endless tweens of every common kind, so the frame loop stays in its steady state.
void StartTweens(std::vector<engine::Node*>& nodes, std::vector<std::unique_ptr<Swatch>>& swatches) {
    using namespace engine;
    const glm::vec3 path[] = {{1, 0, 1}, {2, 0, 0}, {3, 1, 1}};
    for (int i = 0; i < TWEEN_COUNT; ++i) {
        Node* n = Node::Create("Tweened");
        nodes.push_back(n);
        switch (i % 6) {
        case 0:
            Tweens::LocalMove(n, {1, 2, 3}, 0.3f).SetLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            Tweens::Scale(n, 1.2f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
            break;
        case 2:
            Tweens::ShakeRotation(n, 0.15f, {5, 0, 5}, 10, 90).SetLoops(-1);
            break;
        case 3:
            Tweens::LocalPath(n, path, 1.0f, {PathType::CatmullRom, 10, true}).SetLoops(-1);
            break;
        case 4:
            Tweens::Rotate(n, {0, 180, 0}, 0.7f).SetEase(Ease::OutBounce).SetLoops(-1, LoopType::Yoyo);
            break;
        default: {
            swatches.push_back(std::make_unique<Swatch>());
            Tweens::Fade(swatches.back().get(), 0.0f, 0.4f, n).SetRealTime().SetLoops(-1, LoopType::Yoyo);
            break;
        }
        }
    }
}

void BM_Tweens500_Tick(benchmark::State& state) {
    engine::Engine engine;
    std::vector<engine::Node*> nodes;
    std::vector<std::unique_ptr<Swatch>> swatches;
    StartTweens(nodes, swatches);
    engine::TweenManager& tweens = engine.GetTweens();
    for (int i = 0; i < 10; ++i) // warm up: every tween started and its data built
        tweens.Tick(1.0f / 60.0f, 1.0f / 60.0f);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        tweens.Tick(1.0f / 60.0f, 1.0f / 60.0f);
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_Tweens500_Tick)->Unit(benchmark::kMicrosecond);

// The same inside whole engine frames (time, routines, tweens, an update pass over the scene).
void BM_Tweens500_EngineFrame(benchmark::State& state) {
    engine::Engine engine;
    std::vector<engine::Node*> nodes;
    std::vector<std::unique_ptr<Swatch>> swatches;
    StartTweens(nodes, swatches);
    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0 / 60.0);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        engine.Frame(1.0 / 60.0);
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Tweens500_EngineFrame)->Unit(benchmark::kMicrosecond);

// Starting and finishing tweens every frame reuses the slots: 50 short moves begun per frame.
void BM_TweenChurn(benchmark::State& state) {
    engine::Engine engine;
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 50; ++i)
        nodes.push_back(engine::Node::Create("c"));
    for (int i = 0; i < 20; ++i) {
        for (engine::Node* n : nodes)
            engine::Tweens::LocalMove(n, {1, 0, 0}, 1.0f / 60.0f);
        engine.Frame(1.0 / 60.0);
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        for (engine::Node* n : nodes)
            engine::Tweens::LocalMove(n, {1, 0, 0}, 1.0f / 60.0f);
        engine.Frame(1.0 / 60.0);
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

} // namespace
