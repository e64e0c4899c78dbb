/*
 * Stores a new screen size and bumps the revision only when a positive size differs.
 */
#include "engine/platform/Screen.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    if (width == s_width && height == s_height)
        return;
    s_width = width;
    s_height = height;
    ++s_revision;
}

} // namespace engine
