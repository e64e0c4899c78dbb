/*
 * Formats an earned amount with its multiplier and writes it to a text child and its shadow. Every
 * write binds the children first, so a label can be set before it is enabled.
 */
#include "scene/EarnLabel.h"

#include "core/ToolMgr.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

#include <cstdio>

void EarnLabel::Bind() {
    if (m_bound)
        return;
    // Set before the lookup, so a missing child is reported once and not searched for again.
    m_bound = true;
    engine::Node* self = GetNode();
    if (engine::Node* text = self->Find("Text"))
        txtEarn = text->GetComponent<engine::Text>();
    if (engine::Node* shadow = self->Find("Shadow"))
        m_shadow = shadow->GetComponent<engine::Text>();
    if (!txtEarn)
        engine::Log::Error("EarnLabel: the pop's label lacks its \"Text\" child");
}

std::string EarnLabel::EarnText(double gain, bool isgold, float totalMul) {
    std::string text(1, '+');
    text += ToolMgr::ACNum(gain, false, 3);
    // Gold with totalMul 3 gives 6 and a second line "x6"; plain with 1 gives 1 and no second
    // line.
    const double m = (isgold ? 2.0 : 1.0) * static_cast<double>(totalMul);
    if (m > 1.0) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.7g", m);
        text += "\nx";
        text += buffer;
    }
    return text;
}

glm::vec4 EarnLabel::EarnColor(bool isgold) {
    glm::vec4 color = ToolMgr::HexToColor(isgold ? GOLD_COLOR : NORMAL_COLOR);
    color.a = 1.0f;
    return color;
}

void EarnLabel::SetEarn(double gain, bool isgold, float totalMul) {
    SetText(EarnText(gain, isgold, totalMul), EarnColor(isgold));
}

void EarnLabel::SetText(const std::string& text, const glm::vec4& color) {
    Bind();
    if (txtEarn) {
        txtEarn->SetText(text);
        txtEarn->SetColor(color);
    }
    // The shadow takes the text only and keeps its own colour.
    if (m_shadow)
        m_shadow->SetText(text);
}

const std::string& EarnLabel::GetText() const {
    // Static, so the returned reference stays valid when there is no text child.
    static const std::string none;
    return txtEarn ? txtEarn->GetText() : none;
}
