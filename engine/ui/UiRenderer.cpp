/*
 * Refills the draw list from scratch on each call, walking the root canvases and letting each
 * graphic add its own output after its clip is set.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <cmath>
#include <vector>

namespace engine {

void UiRenderer::Build(UiDrawList& list) {
    list.Clear();
    list.SetGlyphPage(&Font::Shared().Page());
    // Static, so its storage is reused from one build to the next.
    static std::vector<Canvas*> roots;
    Canvas::RootCanvases(roots);
    for (Canvas* canvas : roots) {
        canvas->ForEachGraphic([&](Graphic& graphic, const UiContext& c) {
            // Rounds outward to keep partly covered pixels: x from 10.2 to 20.5 becomes 10 with
            // width 11.
            if (c.hasClip) {
                const int x0 = static_cast<int>(std::floor(c.clip.x)),
                          y0 = static_cast<int>(std::floor(c.clip.y));
                const int x1 = static_cast<int>(std::ceil(c.clip.z)),
                          y1 = static_cast<int>(std::ceil(c.clip.w));
                if (x1 <= x0 || y1 <= y0)
                    return; // clipped away entirely
                list.SetClip(glm::ivec4(x0, y0, x1 - x0, y1 - y0));
            } else {
                list.SetClip(std::nullopt);
            }
            graphic.Populate(list, c);
        });
    }
    list.SetClip(std::nullopt);
}

} // namespace engine
