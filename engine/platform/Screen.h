#pragma once
// The size of the screen the game draws to, in pixels. The host sets it when the window is
// created or resized; headless runs keep the portrait default.

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int Width() { return s_width; }
    static int Height() { return s_height; }
    // Non-positive sizes are refused (a minimised window reports 0 × 0) and the last size is kept.
    static void SetSize(int width, int height);
    static void Reset() { SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }

private:
    static inline int s_width = DEFAULT_WIDTH;
    static inline int s_height = DEFAULT_HEIGHT;
};

} // namespace engine
