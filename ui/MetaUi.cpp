/*
 * Sends the coin flight as a message with its start in screen pixels, and leaves number text to
 * the shared argument formatter, so it matches the formatted strings.
 */
#include "ui/MetaUi.h"

#include "config/CompositeFormat.h"
#include "core/Send.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace ui {

void FlyCoinFrom(const engine::Node* from, CurrencyType kind, int count) {
    glm::vec2 start(static_cast<float>(engine::Screen::Width()) * 0.5f,
                    static_cast<float>(engine::Screen::Height()) * 0.5f);
    // A null node or one without a rectangle keeps the screen centre set above.
    if (const auto* rect = from ? from->GetComponent<engine::RectTransform>() : nullptr)
        start = rect->ScreenCenter();
    Send::SendMsg(SendType::ShowFlyCoin, {kind, glm::vec3(start, 0.0f), count});
}

std::string ShortFloat(float value) {
    return FormatArg(value).text;
}

} // namespace ui
