#include "scene/EarnStack.h"

#include <cmath>
#include <limits>

float EarnStack::Lift(const std::function<EarnBox(float lift)>& boxAt, const std::vector<EarnBox>& live) {
    // Each step lifts the text half its height on the screen: seen from above, a world unit up
    // moves it far less than a line.
    const EarnBox start = boxAt(0.0f);
    const float perUnit = boxAt(1.0f).centre.y - start.centre.y;
    const float stride = perUnit > 1e-3f ? 0.5f * start.size.y / perUnit : STEP;
    float bestLift = 0.0f;
    float bestRoom = -std::numeric_limits<float>::infinity();
    for (int step = 0; step <= MAX_STEPS; ++step) {
        const float lift = static_cast<float>(step) * stride;
        const EarnBox box = boxAt(lift);
        // The least room left against any pop beside it on the screen (negative: they touch).
        float room = std::numeric_limits<float>::infinity();
        for (const EarnBox& other : live) {
            if (std::abs(other.centre.x - box.centre.x) >= 0.5f * (other.size.x + box.size.x))
                continue;
            const float need = 0.5f * (other.size.y + box.size.y);
            const float gap = other.centre.y - box.centre.y; // positive: the other is above
            room = std::min(room, gap >= 0.0f ? gap - need - CATCH_UP * box.size.y : -gap - need);
        }
        if (room >= -1e-3f) // texts that just touch are clear
            return lift;
        if (room > bestRoom) {
            bestRoom = room;
            bestLift = lift;
        }
    }
    return bestLift;
}
