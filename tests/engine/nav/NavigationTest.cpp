// Navigation on a moving platform: mesh rebuilds from the active shapes under the platform node,
// and agents that plan and walk in that node's frame.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavShape.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

constexpr double DT = 1.0 / 60.0;

struct Footprint {
    glm::vec2 center, half; // x-z rectangle in the platform frame
    bool Contains(const glm::vec3& p, float margin) const {
        return std::abs(p.x - center.x) < half.x + margin && std::abs(p.z - center.y) < half.y + margin;
    }
};

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform = Node::Create("Platform");
        surface = platform->AddComponent<NavSurface>();
        Node* floor = Node::Create("Floor", platform);
        floor->AddComponent<NavShape>()->MakeWalkablePlane({0, 0, 0}, 20.0f, 10.0f);
    }
    // A machine standing on the floor; returns its node.
    Node* AddObstacle(const char* name, const glm::vec2& center, const glm::vec2& size) {
        Node* n = Node::Create(name, platform);
        n->SetLocalPosition({center.x, 0.0f, center.y});
        n->AddComponent<NavShape>()->MakeObstacle({0, 1, 0}, {size.x, 2, size.y});
        footprints.push_back({center, size * 0.5f});
        return n;
    }
    NavAgent* AddAgent(const glm::vec3& at) {
        Node* n = Node::Create("Worker", platform);
        n->SetLocalPosition(at);
        auto* agent = n->AddComponent<NavAgent>();
        agent->SetMaxSpeed(3.0f);
        return agent;
    }
    // No point of the polyline may come within `margin` of an obstacle footprint.
    void ExpectClear(const std::vector<glm::vec3>& corners, float margin) {
        for (size_t i = 0; i + 1 < corners.size(); ++i)
            for (int k = 0; k <= 50; ++k) {
                const glm::vec3 p = glm::mix(corners[i], corners[i + 1], static_cast<float>(k) / 50.0f);
                for (const Footprint& f : footprints)
                    ASSERT_FALSE(f.Contains(p, margin)) << "segment " << i << " crosses an obstacle";
            }
    }
    static float Length(const std::vector<glm::vec3>& corners) {
        float total = 0.0f;
        for (size_t i = 0; i + 1 < corners.size(); ++i)
            total += glm::distance(corners[i], corners[i + 1]);
        return total;
    }

    Engine engine;
    Node* platform = nullptr;
    NavSurface* surface = nullptr;
    std::vector<Footprint> footprints;
};

TEST_F(NavigationTest, PathGoesAroundAnObstacleKeepingTheAgentRadius) {
    AddObstacle("Wall", {0, -1.5f}, {1, 7}); // from the near edge (z = -5) up to z = 2
    ASSERT_TRUE(surface->Build());
    EXPECT_GT(surface->PolygonCount(), 0);

    std::vector<glm::vec3> corners;
    bool complete = false;
    ASSERT_TRUE(surface->FindPath({-6, 0, -3}, {6, 0, -3}, corners, &complete));
    EXPECT_TRUE(complete);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(glm::distance(corners.front(), glm::vec3(-6, 0, -3)), 0.2f);
    EXPECT_LT(glm::distance(corners.back(), glm::vec3(6, 0, -3)), 0.2f);
    // Around the wall's end at z = 2, not through it and with clearance (the radius is 0.2; string
    // pulling cuts the voxelised corners a little): two legs of at least sqrt(6² + 5²) each.
    ExpectClear(corners, 0.05f);
    EXPECT_GT(Length(corners), 2.0f * std::sqrt(61.0f));

    // A point inside the obstacle snaps to the walkable border beside it.
    glm::vec3 snapped;
    ASSERT_TRUE(surface->SamplePosition({0, 0, -3}, snapped));
    EXPECT_GE(std::abs(snapped.x), 0.5f + 0.1f);
}

TEST_F(NavigationTest, AgentReachesItsDestinationWhileThePlatformDrivesAndTurns) {
    AddObstacle("Wall", {0, -1.5f}, {1, 7});
    ASSERT_TRUE(surface->Build());
    NavAgent* agent = AddAgent({-6, 0, -3});
    agent->SetDestination({6, 0, -3});
    ASSERT_TRUE(agent->SearchPath());

    int frames = 0;
    while (!agent->ReachedDestination() && frames < 60 * 20) {
        // The platform drives forward along its own heading and turns 20 degrees a second.
        platform->SetLocalPosition(platform->LocalPosition() + platform->Forward() * float(1.5 * DT));
        platform->SetLocalRotation(glm::angleAxis(glm::radians(float(20.0 * DT)), glm::vec3(0, 1, 0)) *
                                   platform->LocalRotation());
        engine.Frame(DT);
        ++frames;
        for (const Footprint& f : footprints)
            ASSERT_FALSE(f.Contains(agent->LocalPosition(), 0.0f))
                << "walked into the wall at frame " << frames;
    }
    ASSERT_TRUE(agent->ReachedDestination())
        << "stuck at " << agent->LocalPosition().x << ", " << agent->LocalPosition().z;
    // The walk (about 21 units) took about its length over the speed, in spite of the platform.
    EXPECT_NEAR(frames * DT, Length(agent->Corners()) / 3.0, 0.2);
    // The platform has moved and turned a long way; the agent is where the destination is now.
    EXPECT_GT(glm::length(platform->Position()), 5.0f);
    EXPECT_LT(glm::distance(agent->GetNode()->Position(), platform->TransformPoint({6, 0, -3})), 0.2f);
    // It faces along its last leg, in the platform's frame.
    const glm::vec3 lastLeg = agent->Corners().back() - agent->Corners()[agent->Corners().size() - 2];
    const glm::vec3 facing = glm::inverse(platform->Rotation()) * agent->GetNode()->Forward();
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(lastLeg.x, 0, lastLeg.z)), facing), 0.99f);
}

TEST_F(NavigationTest, RebuildAfterActivatingAnObstacleChangesThePathAndWalkingAgentsReplan) {
    Node* machine = AddObstacle("Machine", {0, 0}, {2, 6}); // leaves 2-unit gaps at both edges
    machine->SetActive(false);                              // a locked floor: not an obstacle
    footprints.clear();
    ASSERT_TRUE(surface->Build());
    std::vector<glm::vec3> before;
    ASSERT_TRUE(surface->FindPath({-6, 0, 0}, {6, 0, 0}, before));
    EXPECT_EQ(before.size(), 2u); // straight across

    NavAgent* agent = AddAgent({-6, 0, 0});
    agent->SetDestination({6, 0, 0});
    int plans = 0;
    agent->AddPathPlannedListener([&](NavAgent&) { ++plans; });
    ASSERT_TRUE(agent->SearchPath());
    for (int i = 0; i < 30; ++i) // half a second: 1.5 units along
        engine.Frame(DT);
    EXPECT_NEAR(agent->LocalPosition().x, -4.5f, 0.1f);

    machine->SetActive(true); // the floor is unlocked: its machine now blocks the middle
    footprints.push_back({{0, 0}, {1, 3}});
    const uint32_t version = surface->Version();
    ASSERT_TRUE(surface->Build());
    EXPECT_GT(surface->Version(), version);
    std::vector<glm::vec3> after;
    ASSERT_TRUE(surface->FindPath({-6, 0, 0}, {6, 0, 0}, after));
    EXPECT_GT(after.size(), 2u);
    EXPECT_GT(Length(after), Length(before) + 1.0f);
    ExpectClear(after, 0.0f);

    // The walking agent notices the new mesh on its next step and goes around.
    for (int i = 0; i < 60 * 10 && !agent->ReachedDestination(); ++i) {
        engine.Frame(DT);
        ASSERT_FALSE(footprints[0].Contains(agent->LocalPosition(), 0.0f));
    }
    EXPECT_TRUE(agent->ReachedDestination());
    EXPECT_EQ(plans, 2);
}

TEST_F(NavigationTest, CanMoveSpeedArrivalAndPathPlannedListeners) {
    ASSERT_TRUE(surface->Build());
    NavAgent* agent = AddAgent({-8, 0, 0});
    agent->SetMaxSpeed(2.0f);
    agent->SetArrivalDistance(0.5f);
    agent->SetDestination({8, 0, 0});
    int first = 0, second = 0;
    const int firstId = agent->AddPathPlannedListener([&](NavAgent& a) {
        ++first;
        EXPECT_EQ(&a, agent);
        EXPECT_TRUE(a.HasPath()); // told after planning, with the path in place
    });
    agent->AddPathPlannedListener([&](NavAgent&) { ++second; });
    ASSERT_TRUE(agent->SearchPath());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    agent->SetCanMove(false);
    for (int i = 0; i < 30; ++i)
        engine.Frame(DT);
    EXPECT_NEAR(agent->LocalPosition().x, -8.0f, 1e-4f);

    agent->SetCanMove(true);
    for (int i = 0; i < 60; ++i)
        engine.Frame(DT);
    EXPECT_NEAR(agent->LocalPosition().x, -6.0f, 0.02f); // one second at 2 units/s
    EXPECT_FALSE(agent->ReachedDestination());

    for (int i = 0; i < 60 * 8; ++i)
        engine.Frame(DT);
    EXPECT_TRUE(agent->ReachedDestination());
    // It stopped at the arrival distance, not on the point.
    EXPECT_NEAR(agent->LocalPosition().x, 7.5f, 0.05f);

    agent->RemovePathPlannedListener(firstId);
    agent->SetDestination({0, 0, 0});
    agent->SearchPath();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(NavigationTest, InactiveGeometryIsLeftOutAndAnUnreachableDestinationEndsAtTheNearestPoint) {
    // A second floor beyond a gap of 2 units: reachable only while a bridge is active.
    Node* far = Node::Create("FarFloor", platform);
    far->AddComponent<NavShape>()->MakeWalkablePlane({16, 0, 0}, 10.0f, 10.0f);
    Node* bridge = Node::Create("Bridge", platform);
    bridge->AddComponent<NavShape>()->MakeWalkablePlane({10, 0, 0}, 4.0f, 2.0f);
    ASSERT_TRUE(surface->Build());
    std::vector<glm::vec3> corners;
    bool complete = false;
    ASSERT_TRUE(surface->FindPath({0, 0, 0}, {16, 0, 0}, corners, &complete));
    EXPECT_TRUE(complete);

    bridge->SetActive(false);
    ASSERT_TRUE(surface->Build());
    ASSERT_TRUE(surface->FindPath({0, 0, 0}, {16, 0, 0}, corners, &complete));
    EXPECT_FALSE(complete);
    // At the near floor's edge, less the radius and what simplifying the outline takes off.
    EXPECT_GT(corners.back().x, 9.2f);
    EXPECT_LT(corners.back().x, 10.0f);

    NavAgent* agent = AddAgent({0, 0, 0});
    agent->SetDestination({16, 0, 0});
    ASSERT_TRUE(agent->SearchPath());
    for (int i = 0; i < 60 * 6; ++i)
        engine.Frame(DT);
    EXPECT_TRUE(agent->ReachedEndOfPath());
    EXPECT_FALSE(agent->ReachedDestination());
    EXPECT_LT(agent->LocalPosition().x, 10.0f);
}

TEST_F(NavigationTest, HiddenPlatformStillBuildsFromItsActiveChildren) {
    platform->SetActive(false); // a factory view being prepared before it is shown
    EXPECT_TRUE(surface->Build());
}

TEST_F(NavigationTest, NothingWalkableGivesNoMeshAndAgentsStandStill) {
    platform->Find("Floor")->SetActive(false);
    LogCapture logs;
    EXPECT_FALSE(surface->Build());
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "no walkable geometry"));
    EXPECT_FALSE(surface->HasMesh());

    NavAgent* agent = AddAgent({1, 0, 1});
    agent->SetDestination({5, 0, 0});
    int plans = 0;
    agent->AddPathPlannedListener([&](NavAgent& a) {
        ++plans;
        EXPECT_FALSE(a.HasPath());
    });
    EXPECT_FALSE(agent->SearchPath());
    EXPECT_EQ(plans, 1);
    engine.Frame(DT);
    EXPECT_EQ(agent->LocalPosition(), glm::vec3(1, 0, 1));

    // A floor completely covered by a machine: nothing is left after the cut.
    platform->Find("Floor")->SetActive(true);
    AddObstacle("Everything", {0, 0}, {30, 20});
    EXPECT_FALSE(surface->Build());
    EXPECT_FALSE(surface->HasMesh());
}

TEST_F(NavigationTest, ShapesFollowTheirNodesInThePlatformFrame) {
    // A floor tilted off the platform (turned 90 degrees about z) is a wall, not a floor.
    Node* wall = Node::Create("Tilted", platform);
    wall->SetLocalPosition({30, 0, 0});
    wall->SetLocalEulerAngles({0, 0, 90});
    wall->AddComponent<NavShape>()->MakeWalkablePlane({0, 0, 0}, 6.0f, 6.0f);
    // A raised box deck, scaled by its node, is walkable on top.
    Node* deck = Node::Create("Deck", platform);
    deck->SetLocalPosition({0, 0, 20});
    deck->SetLocalScale({2, 1, 2});
    deck->AddComponent<NavShape>()->MakeWalkableBox({0, 0.5f, 0}, {4, 1, 4});
    // The platform's own place in the world does not matter.
    platform->SetLocalPosition({100, 5, -40});
    platform->SetLocalEulerAngles({0, 135, 0});
    ASSERT_TRUE(surface->Build());

    glm::vec3 p;
    ASSERT_TRUE(surface->SamplePosition({3.5f, 1.0f, 23.5f}, p)); // near the deck's corner, on top
    EXPECT_NEAR(p.y, 1.0f, 0.1f);
    EXPECT_NEAR(p.x, 3.5f, 0.05f);
    EXPECT_FALSE(surface->SamplePosition({30, 0, 0}, p)); // nothing walkable on the tilted plane
}

} // namespace

namespace {

TEST_F(NavigationTest, AgentOutsideItsSurfaceIsWarnedAboutButStillPlans) {
    ASSERT_TRUE(surface->Build());
    Node* loose = Node::Create("LooseWorker"); // not under the platform
    auto* agent = loose->AddComponent<NavAgent>();
    agent->SetSurface(surface);
    agent->SetDestination({5, 0, 0});
    LogCapture logs;
    EXPECT_TRUE(agent->SearchPath());
    agent->SearchPath();
    EXPECT_EQ(logs.Count(LogLevel::Warning, "not under its surface"), 1u);
}

} // namespace
