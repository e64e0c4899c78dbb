#pragma once
// Layout groups place their active children: a vertical column or a grid of equal cells. They run
// whenever the canvas is walked (drawing, hit tests), so children are always where the group says.

#include "engine/scene/Component.h"
#include "engine/ui/TextLayout.h"

#include <glm/glm.hpp>

namespace engine {

class LayoutGroup : public Component {
public:
    // left, right, top, bottom
    const glm::vec4& Padding() const { return m_padding; }
    void SetPadding(const glm::vec4& padding) { m_padding = padding; }
    TextAnchor ChildAlignment() const { return m_alignment; }
    void SetChildAlignment(TextAnchor alignment) { m_alignment = alignment; }
    // Places the children inside a rectangle of this size (this node's own size).
    virtual void Arrange(const glm::vec2& size) = 0;

protected:
    glm::vec4 m_padding{0.0f};
    TextAnchor m_alignment = TextAnchor::UpperLeft;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    // Stretch each child to the inner width (otherwise children keep their widths).
    bool ControlChildWidth() const { return m_controlWidth; }
    void SetControlChildWidth(bool control) { m_controlWidth = control; }
    void Arrange(const glm::vec2& size) override;
    // Height of the column with the current children (padding included).
    float PreferredHeight() const;

private:
    float m_spacing = 0.0f;
    bool m_controlWidth = false;
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    const glm::vec2& CellSize() const { return m_cellSize; }
    void SetCellSize(const glm::vec2& size) { m_cellSize = size; }
    const glm::vec2& Spacing() const { return m_spacing; }
    void SetSpacing(const glm::vec2& spacing) { m_spacing = spacing; }
    Constraint GetConstraint() const { return m_constraint; }
    int ConstraintCount() const { return m_constraintCount; }
    void SetConstraint(Constraint constraint, int count = 1) {
        m_constraint = constraint;
        m_constraintCount = count < 1 ? 1 : count;
    }
    void Arrange(const glm::vec2& size) override;

private:
    glm::vec2 m_cellSize{100.0f};
    glm::vec2 m_spacing{0.0f};
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 1;
};

} // namespace engine
