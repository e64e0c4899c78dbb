#pragma once
// The size of the screen the game draws to, in pixels. The window host keeps it current (drawable
// size, resizes); headless runs keep the default portrait size unless a test sets another.
// Screen points are pixels from the bottom-left corner with y up, the convention the UI, the input
// and the game's screen maths share.

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static float Aspect() { return static_cast<float>(s_width) / static_cast<float>(s_height); }
    // Non-positive sizes are refused (a minimised window reports 0 x 0) and the last size is kept,
    // so nothing divides by zero and layouts do not collapse.
    static void SetSize(int width, int height);
    static void Reset() { SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }
    // Bumps whenever the size changes; layouts compare it to know when to refit.
    static unsigned Revision() { return s_revision; }

private:
    static inline int s_width = DEFAULT_WIDTH;
    static inline int s_height = DEFAULT_HEIGHT;
    static inline unsigned s_revision = 0;
};

} // namespace engine
