/*
 * Steps particle effects by hand or through engine frames and checks how many particles live,
 * where they are and how they look. Settings are applied first, then Play starts timed emission or
 * Emit adds particles directly, and Simulate advances time. The tests that count exactly use equal
 * lower and upper lifetimes, so chance plays no part. The last test takes the same settings from a
 * template file.
 */
#include "engine/fx/ParticleEffect.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// The engine is a member, so it exists before the constructor body creates the node. The node and
// effect pointers do not own anything here.
class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() {
        node = Node::Create("fx_machine");
        fx = node->AddComponent<ParticleEffect>();
    }
    Engine engine;
    Node* node;
    ParticleEffect* fx;
};

} // namespace

// The steps are multiples of 1/8 s, which floats hold exactly, so time lands precisely on the
// burst at 0.25 s and the end at 0.5 s.
TEST_F(ParticleTest, OneShotBurstsThenDiesOut) {
    ParticleSettings s;
    s.duration = 0.5f;
    s.bursts = {{0.0f, 10}, {0.25f, 5}};
    s.lifetime = {1.0f, 1.0f};
    fx->SetSettings(s);
    fx->Play();
    fx->Simulate(0.125f);
    EXPECT_EQ(fx->Particles().size(), 10u);
    fx->Simulate(0.125f);
    EXPECT_EQ(fx->Particles().size(), 15u);
    fx->Simulate(0.25f);
    EXPECT_FALSE(fx->IsPlaying()); // the pass is over
    EXPECT_TRUE(fx->IsAlive());    // its particles are not
    fx->Simulate(0.625f);          // the first ten reach their lifetime of 1 s
    EXPECT_EQ(fx->Particles().size(), 5u);
    // Time is now 1.625 s, so the five particles born at 0.25 s are past their lifetime too.
    fx->Simulate(0.5f);
    EXPECT_FALSE(fx->IsAlive());
}

// Each step emits 8 × 0.125 = 1 particle, and the burst repeats with every pass. The long lifetime
// and large budget keep deaths and the cap out of the count.
TEST_F(ParticleTest, LoopingRateKeepsEmittingUntilStopped) {
    ParticleSettings s;
    s.duration = 1.0f;
    s.loop = true;
    s.rate = 8.0f;
    s.bursts = {{0.0f, 2}};
    s.lifetime = {100.0f, 100.0f};
    s.maxParticles = 1000;
    fx->SetSettings(s);
    fx->Play();
    for (int i = 0; i < 24; ++i)
        fx->Simulate(0.125f); // three passes: 3 × (8 + 2)
    EXPECT_EQ(fx->Particles().size(), 30u);
    EXPECT_TRUE(fx->IsPlaying());
    fx->Stop();
    fx->Simulate(1.0f);
    // A plain Stop ends emission but leaves live particles alone; Stop(true) removes them as well.
    EXPECT_EQ(fx->Particles().size(), 30u);
    fx->Stop(true);
    EXPECT_TRUE(fx->Particles().empty());
}

TEST_F(ParticleTest, ParticlesFlyFromTheNodeFallAndFade) {
    node->SetPosition({10, 0, 0});
    node->SetEulerAngles({0, 90, 0}); // forward is +x
    ParticleSettings s;
    s.coneAngle = 0.0f;
    s.speed = {2.0f, 2.0f};
    s.gravity = {0.0f, -10.0f, 0.0f};
    s.lifetime = {1.0f, 1.0f};
    s.size = {0.2f, 0.2f};
    s.endSize = 0.5f;
    s.startColor = {1, 1, 0, 1};
    s.endColor = {1, 1, 0, 0};
    fx->SetSettings(s);
    // Emit works without Play and adds the particle at once, at the node's position.
    fx->Emit(1);
    ASSERT_EQ(fx->Particles().size(), 1u);
    EXPECT_NEAR(glm::distance(fx->Particles()[0].position, glm::vec3(10, 0, 0)), 0.0f, 1e-5f);
    fx->Simulate(0.5f);
    const Particle& p = fx->Particles()[0];
    EXPECT_NEAR(p.position.x, 11.0f, 1e-4f);
    // Velocity is updated before position, so the drop is 5 × 0.5 = 2.5 rather than the exact
    // 1.25, and it depends on the step length.
    EXPECT_NEAR(p.position.y, -2.5f, 1e-4f); // one step of gravity: v = -5, then moved 0.5 s
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
    // endSize scales the starting size: halfway through life the factor is 0.75, and 0.2 × 0.75 =
    // 0.15.
    EXPECT_NEAR(p.size, 0.15f, 1e-5f);
}

// Emission beyond the budget is dropped without failing: 50 are asked for and 12 appear.
TEST_F(ParticleTest, TheBudgetCapsLiveParticles) {
    ParticleSettings s;
    s.maxParticles = 12;
    fx->SetSettings(s);
    fx->Emit(50);
    EXPECT_EQ(fx->Particles().size(), 12u);
}

TEST_F(ParticleTest, DisablingStopsAndClearsAndEffectsAreListedForTheRenderer) {
    ParticleSettings s;
    s.loop = true;
    s.rate = 10.0f;
    fx->SetSettings(s);
    fx->Play();
    // Here the engine's frame advances the effect, with no call to Simulate.
    engine.Frame(0.5);
    EXPECT_FALSE(fx->Particles().empty());
    EXPECT_NE(std::find(ParticleEffect::LiveEffects().begin(), ParticleEffect::LiveEffects().end(), fx),
              ParticleEffect::LiveEffects().end());
    node->SetActive(false);
    EXPECT_TRUE(fx->Particles().empty());
    EXPECT_FALSE(fx->IsPlaying());
    // The effect goes with its node, so fx must not be used after this. The list is static, so
    // this check also needs every other effect in the process to be gone.
    node->DestroyImmediate();
    EXPECT_TRUE(ParticleEffect::LiveEffects().empty());
}

TEST(ParticleTemplate, FieldsComeFromTheTemplate) {
    testing_support::TempDir dir;
    Paths::SetAssetsDir(dir.Path());
    std::filesystem::create_directories(dir.Path() / "Prefab");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // store reads it.
    std::ofstream(dir.Path() / "Prefab/HealOnce02.json") << R"({"name": "HealOnce02", "components": [
        {"type": "ParticleEffect", "duration": 0.5, "bursts": [[0, 7]], "lifetime": [0.5, 1],
         "startColor": [1, 0.8, 0, 1], "gravity": [0, -2, 0], "maxParticles": 20, "playOnEnable": true}]})";
    Engine engine;
    ComponentRegistry registry;
    // The component types must be registered before the template is built, or "ParticleEffect"
    // would name nothing.
    RegisterEngineComponents(registry);
    TemplateStore store(registry);
    Node* node = store.Instantiate("Prefab/HealOnce02");
    ASSERT_NE(node, nullptr);
    auto* fx = node->GetComponent<ParticleEffect>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->Settings().maxParticles, 20);
    EXPECT_EQ(fx->Settings().gravity, glm::vec3(0, -2, 0));
    EXPECT_TRUE(fx->IsPlaying());
    engine.Frame(0.1);
    // The burst [0, 7] means seven particles at time 0. The shortest lifetime is 0.5 s and the
    // budget 20, so all seven are present after 0.1 s.
    EXPECT_EQ(fx->Particles().size(), 7u);
    EXPECT_FLOAT_EQ(fx->Particles()[0].color.g, 0.8f);
}
