/*
 * Gives a graphic's node a RectTransform when it wakes, and by default accepts every point as a
 * hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Node.h"

namespace engine {

void Graphic::Awake() {
    GetNode()->GetOrAddComponent<RectTransform>();
}

RectTransform* Graphic::Rect() const {
    return GetNode()->GetComponent<RectTransform>();
}

bool Graphic::HitsLocalPoint(const glm::vec2&, const UiContext&) const {
    return true;
}

} // namespace engine
