#pragma once
// The running boosts in the main screen's timer column: one row per boost kind while its timer
// runs, with its multiple, the time left and a bar that empties as it runs out.

#include "config/RefEnums.h"
#include "core/MsgValue.h"
#include "core/Subscriptions.h"

#include <cstdint>
#include <map>

namespace engine {
class Node;
}

class BoostTimeRows {
public:
    static constexpr const char* ROW_TEMPLATE = "ui/Win_MainWindow";
    static constexpr const char* ROW_PATH = "Root/Top/LeftPanel/TimeProgress/BoostTime";

    BoostTimeRows(engine::Node* column, float rowHeight, float spacing);
    void SetData();
    void ClearData();
    void OnBoostTime(MsgArgs args);
    void OnTotalBoostMulChange(MsgArgs);
    // Shows, refreshes or hides the row of one kind; true when its visibility changed.
    bool ShowKind(BoostType type, int64_t secondsLeft, float multiple);
    int ShownCount() const;
    engine::Node* RowOf(BoostType type) const;

private:
    struct Row {
        engine::Node* node = nullptr;
        int64_t peak = 0; // the longest time left seen since the kind started: the bar's full length
    };
    void Relayout();

    engine::Node* m_column;
    float m_rowHeight;
    float m_spacing;
    std::map<BoostType, Row> m_rows;
    Subscriptions m_subscriptions;
};
