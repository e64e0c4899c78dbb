// Earnings pops paid at one spot at once, or at neighbouring machines: each later pop starts clear
// of the ones rising beside it on the screen, so their amounts stay readable; pops elsewhere do
// not push it.

#include "scene/EarnStack.h"
#include "LineFixture.h"
#include "scene/FxEarnProxy.h"

#include <algorithm>
#include <cmath>

using namespace scene_test;

namespace {

// A new pop 100 px wide and 40 px high at (100, 100); each step of lift moves it 20 px up.
EarnBox NewPopAt(float lift) {
    return {{100.0f, 100.0f + lift / EarnStack::STEP * 20.0f}, {100.0f, 40.0f}};
}

TEST(EarnStackLift, ClearsTheTextsBesideItOnTheScreenAndIgnoresFarOnes) {
    const float step = EarnStack::STEP;
    const float catchUp = EarnStack::CATCH_UP * 40.0f;
    struct Case {
        const char* what;
        std::vector<EarnBox> live;
        float lift;
    };
    const Case cases[] = {
        {"nothing beside it", {}, 0.0f},
        {"a pop far to the side", {{{250.0f, 100.0f}, {100.0f, 40.0f}}}, 0.0f},
        {"a pop well above", {{{100.0f, 100.0f + 40.0f + catchUp + 1.0f}, {100.0f, 40.0f}}}, 0.0f},
        {"a pop well below", {{{100.0f, 59.0f}, {100.0f, 40.0f}}}, 0.0f},
        {"a pop just put down at the same spot", {{{100.0f, 100.0f}, {100.0f, 40.0f}}}, 2.0f * step},
        {"a wider pop overlapping at its edge", {{{170.0f, 100.0f}, {60.0f, 40.0f}}}, 2.0f * step},
        {"a two-line pop at the same spot", {{{100.0f, 100.0f}, {100.0f, 80.0f}}}, 3.0f * step},
        // Lifting under a pop a little above would meet it as it catches up: go above it instead.
        {"a pop 30 px up", {{{100.0f, 130.0f}, {100.0f, 40.0f}}}, 4.0f * step},
        {"two pops one above the other",
         {{{100.0f, 100.0f}, {100.0f, 40.0f}}, {{100.0f, 140.0f}, {100.0f, 40.0f}}},
         4.0f * step},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EarnStack::Lift(NewPopAt, c.live), c.lift, 1e-4f) << c.what;

    // A crowd beyond the largest lift still gets an answer within it.
    std::vector<EarnBox> crowd;
    for (int i = 0; i < 20; ++i)
        crowd.push_back({{100.0f, 100.0f + 10.0f * static_cast<float>(i)}, {100.0f, 40.0f}});
    const float lift = EarnStack::Lift(NewPopAt, crowd);
    EXPECT_GE(lift, 0.0f);
    EXPECT_LE(lift, static_cast<float>(EarnStack::MAX_STEPS) * step + 1e-4f);
}

// No two pops' amounts cover each other on the screen.
void ExpectApart(const std::vector<FxEarnProxy*>& list) {
    std::vector<const FxEarnProxy*> pops(list.begin(), list.end());
    for (size_t a = 0; a < pops.size(); ++a)
        for (size_t b = a + 1; b < pops.size(); ++b) {
            const auto boxA = pops[a]->Box(), boxB = pops[b]->Box();
            ASSERT_TRUE(boxA && boxB) << "a pop off the screen";
            const glm::vec2 d = glm::abs(boxA->centre - boxB->centre);
            const glm::vec2 need = 0.5f * (boxA->size + boxB->size);
            EXPECT_TRUE(d.x >= need.x - 0.5f || d.y >= need.y - 0.5f)
                << "pops " << a << " and " << b << " cover each other: " << d.x << "," << d.y << " apart";
        }
}

TEST_F(LineTest, PopsPaidAtOneSpotAtOnceStartOneAboveTheOther) {
    BootWithFloors(0);
    PlatformCar& platform = Platform();
    const glm::vec3 spot = PlatformNode().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
        platform.ShowEarn(10.0, i == 2, spot);
    ASSERT_EQ(platform.earnProxyList.size(), 4u);
    Frames(1);
    ExpectApart(platform.earnProxyList);
    // Each still rises from where it was put, and a pop at another spot is not pushed.
    platform.ShowEarn(10.0, false, spot + glm::vec3(8.0f, 0.0f, 0.0f));
    const FxEarnProxy* apart = platform.earnProxyList.back();
    EXPECT_FLOAT_EQ(apart->GetNode()->Position().y, apart->base.y);
}

TEST_F(LineTest, PopsAtNeighbouringMachinesDoNotCoverEachOtherOnTheScreen) {
    // Machines a slot apart in depth stand one just above the other on the screen: their amounts,
    // each several characters wide, overlapped although their spots were apart in the world.
    BootWithFloors(0);
    PlatformCar& platform = Platform();
    const glm::vec3 spot = PlatformNode().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
        platform.ShowEarn(333333.0, false, spot + glm::vec3(0.0f, 0.0f, 1.6f * static_cast<float>(i)));
    Frames(1);
    ExpectApart(platform.earnProxyList);
}

} // namespace
