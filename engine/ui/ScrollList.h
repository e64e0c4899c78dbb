#pragma once
// A vertical list of any length in which only the rows on screen exist as nodes: rows scrolled out
// are parked and rebound to the items scrolled in. Drag it with the pointer; on release it glides
// on and slows down, and it never scrolls past its first or last row. Put it on the viewport node
// (with a raycast-target image so the viewport takes drags, and a RectMask to clip the rows); it
// creates the "content" child the rows live in.

#include "engine/scene/Node.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {

class ScrollList : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // Makes a row node under `content` (a template instance, usually).
    using RowFactory = std::function<Node*(Node* content)>;
    // Shows item `index` (0-based) in `row`.
    using RowBinder = std::function<void(Node* row, int index)>;

    void SetRowFactory(RowFactory factory) { m_factory = std::move(factory); }
    void SetRowBinder(RowBinder binder) { m_binder = std::move(binder); }
    float RowHeight() const { return m_rowHeight; }
    void SetRowHeight(float height) { m_rowHeight = height > 1.0f ? height : 1.0f; }
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    void SetPadding(float top, float bottom) {
        m_padTop = top;
        m_padBottom = bottom;
    }
    // Per-second factor the glide speed keeps (smaller stops sooner).
    void SetDecelerationRate(float rate) { m_deceleration = rate; }

    int ItemCount() const { return m_count; }
    void SetItemCount(int count);
    // Rebinds every visible row (the items' data changed).
    void Refresh();
    void ScrollToTop();
    void ScrollToIndex(int index);

    // How far the content is scrolled down from the top, in UI units.
    float Offset() const { return m_offset; }
    void SetOffset(float offset);
    float MaxOffset() const;
    float Velocity() const { return m_velocity; }
    float ContentHeight() const;

    Node* Content() const { return m_content.Get(); }
    // Row nodes made so far (visible and parked).
    size_t RowNodeCount() const { return m_rows.size() + m_parked.size(); }
    size_t VisibleRowCount() const { return m_rows.size(); }
    // The node showing an item, if it is on screen.
    Node* RowFor(int index) const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

    // Places rows for the current offset (Update does it every frame).
    void UpdateRows();

protected:
    void Awake() override;
    void Update() override;

private:
    float ViewportHeight() const;
    float RowTop(int index) const { return m_padTop + static_cast<float>(index) * (m_rowHeight + m_spacing); }

    RowFactory m_factory;
    RowBinder m_binder;
    NodeRef m_content;
    int m_count = 0;
    float m_rowHeight = 100.0f;
    float m_spacing = 0.0f;
    float m_padTop = 0.0f, m_padBottom = 0.0f;
    float m_offset = 0.0f;
    float m_velocity = 0.0f; // UI units per second, positive scrolls down the list
    float m_deceleration = 0.135f;
    bool m_dragging = false;
    std::map<int, NodeRef> m_rows; // item index → visible row
    std::vector<NodeRef> m_parked;
};

} // namespace engine
