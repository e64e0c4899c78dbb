/*
 * Keeps one row per boost kind in a timer column and shows it while that boost has time left. Two
 * messages feed it: BoostTime carries the numbers for one kind, while TotalBoostMulChange makes it
 * read all timers from BoostMgr. Both end in ShowKind, which creates the row on first need and
 * reports whether its visibility changed. The column is laid out again only after such a change,
 * not on every tick.
 */
#include "ui/BoostTimeRows.h"

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/BoostMgr.h"
#include "economy/BoostTimer.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/MetaUi.h"
#include "ui/RowTemplate.h"
#include "ui/TopPanelProxy.h"
#include "ui/UiUtil.h"

#include <algorithm>
#include <string>

using engine::Node;

BoostTimeRows::BoostTimeRows(Node* column, float rowHeight, float spacing)
    : m_column(column), m_rowHeight(rowHeight), m_spacing(spacing) {}

// Subscribes, then calls the handler directly so boosts already running appear without waiting for
// a message.
void BoostTimeRows::SetData() {
    m_subscriptions.Add<&BoostTimeRows::OnBoostTime>(SendType::BoostTime, this);
    m_subscriptions.Add<&BoostTimeRows::OnTotalBoostMulChange>(SendType::TotalBoostMulChange, this);
    OnTotalBoostMulChange({});
}

// Only stops the updates; existing rows keep their nodes and their last state.
void BoostTimeRows::ClearData() {
    m_subscriptions.Clear();
}

void BoostTimeRows::OnBoostTime(MsgArgs args) {
    try {
        const auto type = MsgArg<BoostType>(args, 0);
        const auto left = MsgArg<int64_t>(args, 1);
        const auto multiple = MsgArg<float>(args, 2);
        if (ShowKind(type, left, multiple))
            Relayout();
    } catch (const MsgArgError& error) {
        // A message with missing or mistyped arguments is logged and leaves the rows as they are.
        engine::Log::Error(std::string("BoostTimeRows.BoostTime: ") + error.what());
    }
}

void BoostTimeRows::OnTotalBoostMulChange(MsgArgs) {
    // A kind starts or stops: the rows follow the timers at once, not at their next tick.
    bool changed = false;
    const int64_t now = BoostMgr::NowSeconds();
    // TotalTime() is treated as an end time on the clock of NowSeconds(): with 1600 against a now
    // of 1000, 600 seconds are left. The |= does not short-circuit, so each timer's row is updated
    // even after one has changed.
    for (const auto& timer : BoostMgr::Instance().timerList)
        changed |= ShowKind(timer->type, timer->inUse ? timer->TotalTime() - now : 0, timer->multiple);
    if (changed)
        Relayout();
}

bool BoostTimeRows::ShowKind(BoostType type, int64_t secondsLeft, float multiple) {
    const bool show = secondsLeft > 0;
    auto found = m_rows.find(type);
    if (found == m_rows.end()) {
        // A kind that is not running gets no row, so hiding one that was never shown costs nothing
        // and reports no change.
        if (!show || !m_column)
            return false;
        Node* node = ui::CopyTemplateRow(ROW_TEMPLATE, ROW_PATH, m_column);
        if (!node)
            return false;
        node->SetName(std::string(EnumName(type)));
        // Starts hidden so the code below sees the first showing as a change, which sets the peak
        // and triggers the layout.
        node->SetActive(false);
        // "x1000 1:59:59" is longer than the template's timer text.
        if (auto* text = ui::Control<engine::Text>(node, "Text"))
            text->SetBestFit(true, 12, text->FontSize());
        if (BoostTimer* timer = BoostMgr::Instance().GetTimer(type); timer && !timer->iconStr.empty())
            if (auto* icon = ui::Control<engine::Image>(node, "Icon"))
                icon->SetSprite("UI", timer->iconStr);
        found = m_rows.emplace(type, Row{node, 0}).first;
    }
    Row& row = found->second;
    const bool was = row.node->ActiveSelf();
    if (show) {
        // A newly shown row takes the current time as its full length; a visible one only raises
        // it. Starting at 600, the bar stands at 0.25 with 150 left; if the boost is then extended
        // to 900, the peak becomes 900 and the bar is full again. Since show requires a positive
        // time, the peak is never zero in the division below.
        row.peak = was ? std::max(row.peak, secondsLeft) : secondsLeft;
        ui::SetPlainText(ui::Control<engine::Text>(row.node, "Text"),
                         "x" + ui::ShortFloat(multiple) + " " +
                             ToolMgr::GetTimeDesc(static_cast<float>(secondsLeft), true));
        if (auto* fill = ui::Control<engine::Image>(row.node, "bar/fill"))
            fill->SetFillAmount(
                std::clamp(static_cast<float>(secondsLeft) / static_cast<float>(row.peak), 0.0f, 1.0f));
    }
    row.node->SetActive(show);
    return was != show;
}

int BoostTimeRows::ShownCount() const {
    int count = 0;
    for (const auto& [type, row] : m_rows)
        count += row.node->ActiveSelf() ? 1 : 0;
    return count;
}

// Gives the row even while it is hidden, and null if the kind has not had one yet.
Node* BoostTimeRows::RowOf(BoostType type) const {
    const auto found = m_rows.find(type);
    return found == m_rows.end() ? nullptr : found->second.node;
}

void BoostTimeRows::Relayout() {
    LayoutColumn(m_column, m_rowHeight, m_spacing);
}
