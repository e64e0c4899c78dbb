// Navigation on a platform-sized area: 20 × 10 units, cell 0.2, ten machines as obstacles.

#include "AllocCounter.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavShape.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/Node.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace engine;

// Returns the surface unbuilt, so each benchmark decides whether Build falls inside its timed
// loop.
NavSurface* MakePlatform() {
    Node* platform = Node::Create("Platform");
    auto* surface = platform->AddComponent<NavSurface>();
    Node* floor = Node::Create("Floor", platform);
    // Centred at -0.25 with a height of 0.5, the floor has its top at y = 0, where the obstacles
    // start.
    floor->AddComponent<NavShape>()->MakeWalkableBox({0, -0.25f, 0}, {20, 0.5f, 10});
    // Two rows of five machines with aisles between them and along the line in the middle.
    for (int i = 0; i < 10; ++i) {
        Node* machine = Node::Create("Machine", platform);
        // The column is i % 5 and the row is i < 5: i = 7 gives x = 2 * 3.8 - 7.6 = 0 and z = 2.8.
        // Machines 2.2 wide leave 1.6 between neighbours.
        machine->SetLocalPosition({static_cast<float>(i % 5) * 3.8f - 7.6f, 0, i < 5 ? -2.8f : 2.8f});
        machine->AddComponent<NavShape>()->MakeObstacle({0, 1, 0}, {2.2f, 2, 2.4f});
    }
    return surface;
}

void BM_NavRebuild(benchmark::State& state) {
    Engine engine;
    NavSurface* surface = MakePlatform();
    // Read after the nodes exist, so their creation stays out of allocs/build.
    const std::uint64_t before = bench::AllocationCount();
    int64_t builds = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(surface->Build());
        ++builds;
    }
    state.counters["polygons"] = surface->PolygonCount();
    state.counters["allocs/build"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(builds);
}
BENCHMARK(BM_NavRebuild)->Unit(benchmark::kMillisecond);

void BM_NavPath(benchmark::State& state) {
    Engine engine;
    NavSurface* surface = MakePlatform();
    // Built once before the loop, so the timing covers the path search alone.
    surface->Build();
    std::vector<glm::vec3> corners;
    // One vector serves every search, with room for 128 corners reserved outside the timing.
    corners.reserve(128);
    for (auto _ : state)
        benchmark::DoNotOptimize(surface->FindPath({-9, 0, -4.5f}, {9, 0, 4.5f}, corners));
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_NavPath)->Unit(benchmark::kMicrosecond);

} // namespace
