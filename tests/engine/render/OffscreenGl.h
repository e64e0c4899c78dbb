#pragma once
// A GL context with no display: SDL's offscreen video driver on Mesa. Tests that draw use it.

#include <string>

struct SDL_Window;

namespace testing_support {

class OffscreenGl {
public:
    enum class Api { Desktop, Es };
    explicit OffscreenGl(int width = 540, int height = 960, Api api = Api::Desktop);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool Ok() const { return m_context != nullptr; }
    const std::string& Error() const { return m_error; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::string m_error;
    int m_width;
    int m_height;
};

// What a drawing test starts from: the build's assets (they hold the fonts), no glyphs or sprites
// kept from an earlier test, and a screen of the given size.
void ResetDrawingState(int width, int height);

} // namespace testing_support
