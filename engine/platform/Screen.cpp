#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == s_width && height == s_height)
        return;
    s_width = width;
    s_height = height;
    ++s_revision;
}

} // namespace engine
