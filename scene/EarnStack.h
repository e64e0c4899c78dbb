#pragma once
// Where a new earnings pop starts so that its amount stays readable beside the pops already
// rising nearby: several payments at one spot would otherwise draw their amounts over each other.
// The pop is lifted by whole half-lines until its text clears every nearby pop's, keeping a margin
// above it for the quick first rise of a new pop (a pop below rises no faster than the new one).
// Pure geometry in world units; the pops' own rise and timing are left as they are.

#include <glm/glm.hpp>
#include <vector>

struct EarnSlot {
    glm::vec3 base{0.0f}; // where the pop stands (its node, before any lift)
    float textY = 0.0f;   // the world height of its text's middle now
    int lines = 1;
};

struct EarnStack {
    // World height of one line of a pop's text as the camera shows it at its usual distance.
    static constexpr float LINE_HEIGHT = 0.7f;
    // A new pop rises 0.45 in its first quarter second, an older one about 0.16 meanwhile.
    static constexpr float CATCH_UP = 0.3f;
    // Pops whose spots lie closer than this (sideways, in depth) can cover each other.
    static constexpr float NEAR_X = 2.5f;
    static constexpr float NEAR_Z = 1.5f;
    // At most this many half-lines of lift; a crowd beyond it takes the lift with the most room.
    static constexpr int MAX_STEPS = 8;

    // The lift for a pop at `base` whose text's middle would stand at `textY` unlifted.
    static float Lift(const glm::vec3& base, float textY, int lines, const std::vector<EarnSlot>& live);
};
