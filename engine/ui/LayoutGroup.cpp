/*
 * Places the children of a node in a column or a grid. Both groups gather the active children,
 * measure the block they form, shift it by the alignment and then set each child's anchors, size
 * and position. Distances are counted down from the top and become negative y when they are
 * written.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// A child that is inactive or has no RectTransform takes no slot and no spacing.
std::vector<RectTransform*> LaidOutChildren(const Node& node) {
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.Child(i);
        if (!child->ActiveSelf())
            continue;
        if (auto* rt = child->GetComponent<RectTransform>())
            out.push_back(rt);
    }
    return out;
}

// Offset of a block inside the free space for an alignment column (0 left, 1 centre, 2 right).
float AlignOffset(int slot, float free) {
    return slot == 0 ? 0.0f : (slot == 1 ? free * 0.5f : free);
}

} // namespace

// Spacing goes between children only: heights 30 and 40, spacing 10 and padding 5 and 5 give 90.
float VerticalLayoutGroup::PreferredHeight() const {
    float height = m_padding.z + m_padding.w;
    const auto children = LaidOutChildren(*GetNode());
    for (size_t i = 0; i < children.size(); ++i)
        height += children[i]->SizeDelta().y + (i > 0 ? m_spacing : 0.0f);
    return height;
}

void VerticalLayoutGroup::Arrange(const glm::vec2& size) {
    const auto children = LaidOutChildren(*GetNode());
    const float innerWidth = size.x - m_padding.x - m_padding.y;
    const float innerHeight = size.y - m_padding.z - m_padding.w;
    // Alignments count row by row from the top left: 5 gives column 2 and row 1, the middle right.
    const int column = static_cast<int>(m_alignment) % 3, row = static_cast<int>(m_alignment) / 3;
    const float used = PreferredHeight() - m_padding.z - m_padding.w;
    float y = m_padding.z + AlignOffset(row, innerHeight - used);
    for (RectTransform* rt : children) {
        rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        glm::vec2 childSize = rt->SizeDelta();
        if (m_controlWidth)
            childSize.x = innerWidth;
        rt->SetSizeDelta(childSize);
        const float x =
            m_padding.x + AlignOffset(column, innerWidth - childSize.x) + rt->Pivot().x * childSize.x;
        // The position is that of the pivot: with y = 10, a height of 40 and a pivot of 0.5 it is
        // -30.
        rt->SetAnchoredPosition({x, -(y + (1.0f - rt->Pivot().y) * childSize.y)});
        y += childSize.y + m_spacing;
    }
}

void GridLayoutGroup::Arrange(const glm::vec2& size) {
    const auto children = LaidOutChildren(*GetNode());
    const float innerWidth = size.x - m_padding.x - m_padding.y;
    const float innerHeight = size.y - m_padding.z - m_padding.w;
    const int count = static_cast<int>(children.size());
    int columns = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        columns = m_constraintCount;
    } else if (m_constraint == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 rows need 3 columns.
        columns = std::max(1, (count + m_constraintCount - 1) / m_constraintCount);
    } else {
        const float step = m_cellSize.x + m_spacing.x;
        // A row of n cells has n - 1 gaps, so one spacing is added before dividing: (320 + 10) /
        // 110 gives 3 columns. The 0.001 absorbs rounding just below a whole number.
        columns = step > 0.0f ? std::max(1, static_cast<int>((innerWidth + m_spacing.x + 0.001f) / step)) : 1;
    }
    // Fewer children than columns make a narrower block, so a short single row is still aligned by
    // its own width.
    const int usedColumns = std::max(1, std::min(columns, count));
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    const float blockWidth =
        static_cast<float>(usedColumns) * m_cellSize.x + static_cast<float>(usedColumns - 1) * m_spacing.x;
    const float blockHeight =
        rows == 0 ? 0.0f
                  : static_cast<float>(rows) * m_cellSize.y + static_cast<float>(rows - 1) * m_spacing.y;
    const int column = static_cast<int>(m_alignment) % 3, row = static_cast<int>(m_alignment) / 3;
    const float left = m_padding.x + AlignOffset(column, innerWidth - blockWidth);
    const float top = m_padding.z + AlignOffset(row, innerHeight - blockHeight);
    for (int i = 0; i < count; ++i) {
        RectTransform* rt = children[static_cast<size_t>(i)];
        const int cx = i % columns, cy = i / columns;
        rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rt->SetSizeDelta(m_cellSize);
        rt->SetAnchoredPosition(
            {left + static_cast<float>(cx) * (m_cellSize.x + m_spacing.x) + rt->Pivot().x * m_cellSize.x,
             -(top + static_cast<float>(cy) * (m_cellSize.y + m_spacing.y) +
               (1.0f - rt->Pivot().y) * m_cellSize.y)});
    }
}

} // namespace engine
