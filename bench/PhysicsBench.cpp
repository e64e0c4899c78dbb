// Trigger contacts in a forest: 1,500 tree capsules of which only those on the platform's tile are
// enabled, and one moving platform with a body and three blade sets driving over them.

#include "AllocCounter.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MovingBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Node.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace engine;

struct BladeCounter : Component, TriggerListener {
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&, Collider&) override { ++enters; }
    void OnTriggerExit(Collider&, Collider&) override { ++exits; }
};

void BM_TriggerStep(benchmark::State& state) {
    const int enabled = static_cast<int>(state.range(0));
    Engine engine;
    // 25 tiles of 40 × 40 units, 60 trees each, in a jittered grid 5 units apart.
    std::vector<CapsuleCollider*> trees;
    for (int tile = 0; tile < 25; ++tile) {
        const float tx = static_cast<float>(tile % 5 - 2) * 40.0f,
                    tz = static_cast<float>(tile / 5 - 2) * 40.0f;
        Node* tileNode = Node::Create("ground");
        tileNode->SetLocalPosition({tx, 0, tz});
        for (int i = 0; i < 60; ++i) {
            Node* tree = Node::Create("tree", tileNode);
            tree->SetLocalPosition({static_cast<float>(i % 8) * 5.0f - 17.5f + static_cast<float>(i % 3),
                                    0.0f, static_cast<float>(i / 8) * 5.0f - 17.5f});
            auto* capsule = tree->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.4f);
            capsule->SetHeight(6.0f);
            capsule->SetIsTrigger(true);
            trees.push_back(capsule);
        }
    }
    // The centre tile's trees come first in this order: tile 12.
    for (size_t i = 0; i < trees.size(); ++i) {
        const size_t fromCentre = (i + trees.size() - 12 * 60) % trees.size();
        trees[i]->SetEnabled(static_cast<int>(fromCentre) < enabled);
    }

    Node* platform = Node::Create("Platform");
    platform->AddComponent<MovingBody>();
    platform->SetLocalPosition({0, 0, -15});
    auto* body = platform->AddComponent<BoxCollider>();
    body->SetSize({10, 2, 20});
    Node* blades = Node::Create("Serrated blades", platform);
    for (int k = 0; k < 3; ++k) {
        Node* set = Node::Create("blades", blades);
        set->SetLocalPosition({static_cast<float>(k - 1) * 3.5f, 0.5f, 10.5f});
        auto* box = set->AddComponent<BoxCollider>();
        box->SetSize({3.5f, 1, 1});
        box->SetIsTrigger(true);
        set->AddComponent<BladeCounter>();
    }

    PhysicsWorld& world = engine.Physics();
    int frame = 0;
    auto step = [&] {
        // Drives 20 units forward over 800 frames and back, across the centre tile.
        const float dir = (frame / 800) % 2 == 0 ? 1.0f : -1.0f;
        platform->SetLocalPosition(platform->LocalPosition() + glm::vec3(0, 0, dir * 0.025f));
        world.Step();
        ++frame;
    };
    for (int i = 0; i < 1600; ++i) // warm up: every bucket and list has grown to its size
        step();

    const std::uint64_t allocationsBefore = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    const std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
    state.counters["enabled"] = static_cast<double>(world.EnabledColliderCount());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    int contacts = 0;
    for (size_t k = 0; k < blades->ChildCount(); ++k)
        if (const auto* counter = blades->Child(k)->GetComponent<BladeCounter>())
            contacts += counter->enters;
    state.counters["blade enters/frame"] = static_cast<double>(contacts) / static_cast<double>(frame);
}
BENCHMARK(BM_TriggerStep)->Arg(60)->Arg(1500)->Unit(benchmark::kMicrosecond);

} // namespace
