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
    // Sizes below one pixel are raised to one so nothing divides by zero.
    static void SetSize(int width, int height);
    // Bumps whenever the size changes; layouts compare it to know when to refit.
    static unsigned Revision() { return s_revision; }

private:
    static inline int s_width = DEFAULT_WIDTH;
    static inline int s_height = DEFAULT_HEIGHT;
    static inline unsigned s_revision = 0;
};

} // namespace engine
