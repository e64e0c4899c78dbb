#include "scene/EarnStack.h"

#include <cmath>
#include <limits>

float EarnStack::Lift(const glm::vec3& base, float textY, int lines, const std::vector<EarnSlot>& live) {
    float bestLift = 0.0f;
    float bestRoom = -std::numeric_limits<float>::infinity();
    for (int step = 0; step <= MAX_STEPS; ++step) {
        const float lift = static_cast<float>(step) * LINE_HEIGHT * 0.5f;
        const float y = textY + lift;
        // The least room left against any nearby pop (negative: the texts would touch).
        float room = std::numeric_limits<float>::infinity();
        for (const EarnSlot& other : live) {
            if (std::abs(other.base.x - base.x) >= NEAR_X || std::abs(other.base.z - base.z) >= NEAR_Z)
                continue;
            const float need = 0.5f * static_cast<float>(lines + other.lines) * LINE_HEIGHT;
            const float gap = other.textY - y;
            room = std::min(room, gap >= 0.0f ? gap - need - CATCH_UP : -gap - need);
        }
        if (room >= -1e-4f) // texts that just touch are clear
            return lift;
        if (room > bestRoom) {
            bestRoom = room;
            bestLift = lift;
        }
    }
    return bestLift;
}
