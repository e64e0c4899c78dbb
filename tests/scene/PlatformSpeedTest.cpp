// The platform's speed model for (platform step, harvester stage and level, steering, boost, trees cut).
#include "scene/PlatformCar.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Case {
    PlatformSpeedInput in;
    float speed;
    float slowMul;
};

TEST(PlatformSpeedTest, FollowsTheTable) {
    const Case cases[] = {
        // step, stage, level, steering, boost, trees
        {{1, 1, 0, false, false, 0}, 1.5f, 1.85f},
        {{1, 1, 0, false, false, 1}, 1.5f / 1.85f, 1.85f},
        {{1, 1, 0, false, false, 2}, 1.5f / (1.85f * 1.85f), 1.85f},
        {{1, 1, 0, true, false, 0}, 2.0f, 1.25f},
        {{1, 1, 0, true, false, 1}, 2.0f / 1.25f, 1.25f},
        {{1, 1, 0, false, true, 0}, 2.5f, 1.0f},
        {{1, 1, 0, false, true, 3}, 2.5f, 1.0f}, // boosted: trees do not slow it
        {{2, 2, 5, false, true, 0}, 2.0f + 0.75f + 1.0f, 1.0f},
        {{3, 4, 15, false, false, 1}, (1.0f + 2.25f + 1.5f) / 1.4f, 1.4f},
        {{2, 3, 12, true, false, 0}, 1.5f + 1.8f + 1.0f, 1.25f},
        {{3, 5, 25, false, false, 0}, 1.0f + 3.75f + 1.5f, 1.25f},
    };
    for (const Case& c : cases) {
        const PlatformSpeed got = ComputePlatformSpeed(c.in);
        EXPECT_NEAR(got.moveSpeed, c.speed, 1e-4f)
            << "step " << c.in.platformStep << " stage " << c.in.harvesterStep << " level "
            << c.in.harvesterLevel << " steering " << c.in.steering << " boost " << c.in.boost << " trees "
            << c.in.treesCut;
        EXPECT_NEAR(got.slowMul, c.slowMul, 1e-4f);
    }
}

} // namespace
