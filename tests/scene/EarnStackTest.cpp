// Earnings pops paid at one spot at once: each later pop starts clear of the ones rising nearby,
// so their amounts stay readable; pops elsewhere do not push it.

#include "scene/EarnStack.h"
#include "LineFixture.h"
#include "scene/FxEarnProxy.h"

#include <algorithm>
#include <cmath>

using namespace scene_test;

namespace {

constexpr float H = EarnStack::LINE_HEIGHT;

TEST(EarnStackLift, ClearsNearbyTextsAndIgnoresFarOnes) {
    const glm::vec3 spot{0.0f, 1.0f, 0.0f};
    struct Case {
        const char* what;
        std::vector<EarnSlot> live;
        int lines;
        float lift;
    };
    const Case cases[] = {
        {"nothing nearby", {}, 1, 0.0f},
        {"a pop far to the side", {{{5.0f, 1.0f, 0.0f}, 1.0f, 1}}, 1, 0.0f},
        {"a pop far in depth", {{{0.0f, 1.0f, 3.0f}, 1.0f, 1}}, 1, 0.0f},
        {"a pop that has risen well clear", {{spot, 1.0f + H + EarnStack::CATCH_UP, 1}}, 1, 0.0f},
        {"a pop just put down", {{spot, 1.0f, 1}}, 1, H},
        {"a two-line pop just put down", {{spot, 1.0f, 2}}, 1, 1.5f * H},
        // Lifting under a pop that has risen a little would meet it: go above it instead.
        {"a pop a half line up", {{spot, 1.0f + 0.5f * H, 1}}, 1, 1.5f * H},
        {"two pops on top of each other", {{spot, 1.0f, 1}, {spot, 1.0f + H, 1}}, 1, 2.0f * H},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EarnStack::Lift(spot, spot.y, c.lines, c.live), c.lift, 1e-4f) << c.what;

    // A crowd beyond the largest lift still gets an answer within it.
    std::vector<EarnSlot> crowd;
    for (int i = 0; i < 20; ++i)
        crowd.push_back({spot, 1.0f + static_cast<float>(i) * 0.5f * H, 1});
    const float lift = EarnStack::Lift(spot, spot.y, 1, crowd);
    EXPECT_GE(lift, 0.0f);
    EXPECT_LE(lift, static_cast<float>(EarnStack::MAX_STEPS) * 0.5f * H + 1e-4f);
}

TEST_F(LineTest, PopsPaidAtOneSpotAtOnceStartOneAboveTheOther) {
    BootWithFloors(0);
    PlatformCar& platform = Platform();
    const glm::vec3 spot = PlatformNode().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
        platform.ShowEarn(10.0, i == 2, spot);
    ASSERT_EQ(platform.earnProxyList.size(), 4u);
    Frames(1);
    std::vector<const FxEarnProxy*> pops(platform.earnProxyList.begin(), platform.earnProxyList.end());
    for (size_t a = 0; a < pops.size(); ++a)
        for (size_t b = a + 1; b < pops.size(); ++b) {
            const float need = 0.5f * static_cast<float>(pops[a]->Lines() + pops[b]->Lines()) * H;
            EXPECT_GE(std::abs(pops[a]->TextY() - pops[b]->TextY()), need - 1e-3f)
                << "pops " << a << " and " << b << " cover each other";
        }
    // Each still rises from where it was put, and a pop at another spot is not pushed.
    platform.ShowEarn(10.0, false, spot + glm::vec3(6.0f, 0.0f, 0.0f));
    const FxEarnProxy* apart = platform.earnProxyList.back();
    EXPECT_FLOAT_EQ(apart->GetNode()->Position().y, apart->base.y);
}

} // namespace
