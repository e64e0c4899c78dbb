#include "engine/platform/Screen.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    s_width = width;
    s_height = height;
}

} // namespace engine
