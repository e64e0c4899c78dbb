#pragma once
// Where a new earnings pop starts so that its amount stays readable beside the pops already
// rising: several payments at one spot, or at neighbouring machines that the camera shows one just
// above the other, would otherwise draw their amounts over each other. The comparison is made on
// the screen, where the texts are drawn at a fixed pixel size whatever their depth. The pop is
// lifted by half-lines until its text clears every other, keeping a margin below a pop it starts
// under (a new pop rises faster at first and would catch it up). The pops' own rise and timing are
// left as they are.

#include <functional>
#include <glm/glm.hpp>
#include <vector>

// A pop's amount as the screen shows it: the middle of its text and its size, in pixels (y up).
struct EarnBox {
    glm::vec2 centre{0.0f};
    glm::vec2 size{0.0f};
};

struct EarnStack {
    // One try lifts the text half its height on the screen; this many world units when the
    // screen does not show the lift (a camera looking straight down).
    static constexpr float STEP = 0.35f;
    // At most this many steps of lift; a crowd beyond it takes the lift with the most room.
    static constexpr int MAX_STEPS = 12;
    // Kept clear under a pop that the new one starts below, as a share of the new one's height.
    static constexpr float CATCH_UP = 0.45f;

    // The lift for a new pop whose text box, lifted by `lift` world units, is `boxAt(lift)`.
    static float Lift(const std::function<EarnBox(float lift)>& boxAt, const std::vector<EarnBox>& live);
};
