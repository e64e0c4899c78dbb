/*
 * Scrolls a vertical list while keeping active rows only for the items in view. m_offset is the
 * distance scrolled from the top; changes to it are clamped and followed by UpdateRows, which
 * moves the content, parks rows that left the view and binds rows that entered. Drags feed both
 * m_offset and m_velocity, and Update lets the velocity run down after release. Awake has to come
 * first, since UpdateRows does nothing without the content node.
 */
#include "engine/ui/ScrollList.h"

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollList::Awake() {
    GetNode()->GetOrAddComponent<RectTransform>();
    Node* content = GetNode()->Find("content");
    if (!content)
        content = Node::Create("content", GetNode());
    auto* rt = content->GetOrAddComponent<RectTransform>();
    rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // With the pivot on the top edge the content grows downward as its height changes, and a
    // positive y slides it up.
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta({0.0f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    m_content = content->Ref();
}

float ScrollList::ViewportHeight() const {
    UiContext context;
    return ui_detail::ComputeContext(GetNode(), context) ? context.rectSize.y : 0.0f;
}

float ScrollList::ContentHeight() const {
    if (m_count <= 0)
        return m_padTop + m_padBottom;
    // There is one gap fewer than rows: 10 rows of 40 with spacing 5 and padding 10 at each end
    // make 20 + 400 + 45 = 465. A view 200 high then leaves 265 to scroll.
    return m_padTop + m_padBottom + static_cast<float>(m_count) * m_rowHeight +
           static_cast<float>(m_count - 1) * m_spacing;
}

float ScrollList::MaxOffset() const {
    return std::max(0.0f, ContentHeight() - ViewportHeight());
}

void ScrollList::SetOffset(float offset) {
    m_offset = std::clamp(offset, 0.0f, MaxOffset());
    UpdateRows();
}

void ScrollList::SetItemCount(int count) {
    m_count = std::max(0, count);
    // Rows past the new end go back to the park; the rest are rebound as the list may have changed.
    for (auto& [index, row] : m_rows)
        if (Node* node = row.Get()) {
            node->SetActive(false);
            m_parked.push_back(row);
        }
    m_rows.clear();
    // A shorter list can end above the old offset.
    m_offset = std::clamp(m_offset, 0.0f, MaxOffset());
    UpdateRows();
}

void ScrollList::Refresh() {
    if (!m_binder)
        return;
    // The binder runs while m_rows is being walked, so it must not add or remove rows, for example
    // through SetItemCount.
    for (auto& [index, row] : m_rows)
        if (Node* node = row.Get())
            m_binder(node, index);
}

void ScrollList::ScrollToTop() {
    m_velocity = 0.0f;
    SetOffset(0.0f);
}

void ScrollList::ScrollToIndex(int index) {
    m_velocity = 0.0f;
    // For an empty list the inner max keeps clamp's upper bound at 0 instead of -1. Near the end
    // SetOffset stops at MaxOffset, so the row may not reach the top.
    SetOffset(RowTop(std::clamp(index, 0, std::max(0, m_count - 1))));
}

Node* ScrollList::RowFor(int index) const {
    auto it = m_rows.find(index);
    return it == m_rows.end() ? nullptr : it->second.Get();
}

void ScrollList::UpdateRows() {
    Node* content = m_content.Get();
    if (!content)
        return;
    if (auto* rt = content->GetComponent<RectTransform>()) {
        rt->SetSizeDelta({0.0f, ContentHeight()});
        rt->SetAnchoredPosition({0.0f, m_offset});
    }
    const float step = m_rowHeight + m_spacing;
    const float view = ViewportHeight();
    // The step must be above zero. With step 45, top padding 10, offset 100 and a view of 200,
    // first is 90 / 45 = 2 and last is 290 / 45 rounded down, 6. An empty list gives last = -1, so
    // no row is placed.
    int first = static_cast<int>(std::floor((m_offset - m_padTop) / step));
    int last = static_cast<int>(std::floor((m_offset + view - m_padTop) / step));
    first = std::max(first, 0);
    last = std::min(last, m_count - 1);

    // Parking comes before placing, so rows that leave can serve the ones that enter in the same
    // call.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it->first < first || it->first > last || !it->second) {
            if (Node* node = it->second.Get()) {
                node->SetActive(false);
                m_parked.push_back(it->second);
            }
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        if (m_rows.count(index))
            continue;
        Node* row = nullptr;
        // A parked node may be gone by now; such entries are dropped until a usable one turns up.
        while (!row && !m_parked.empty()) {
            row = m_parked.back().Get();
            m_parked.pop_back();
        }
        if (!row && m_factory)
            row = m_factory(content);
        // With no node to be had the remaining rows stay empty until a later call tries again.
        if (!row)
            break;
        if (row->Parent() != content)
            row->SetParent(content, false);
        auto* rt = row->GetOrAddComponent<RectTransform>();
        rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rt->SetPivot({0.5f, 1.0f});
        rt->SetSizeDelta({0.0f, m_rowHeight});
        rt->SetAnchoredPosition({0.0f, -RowTop(index)});
        row->SetActive(true);
        // Recorded before binding, so RowFor(index) already finds the row inside the binder.
        m_rows[index] = row->Ref();
        if (m_binder)
            m_binder(row, index);
    }
}

void ScrollList::OnPointerDown(const PointerEventData&) {
    m_velocity = 0.0f;
}

void ScrollList::OnBeginDrag(const PointerEventData&) {
    m_dragging = true;
    m_velocity = 0.0f;
}

void ScrollList::OnDrag(const PointerEventData& event) {
    UiContext context;
    const float ppu = ui_detail::ComputeContext(GetNode(), context) ? context.PixelsPerUnit() : 1.0f;
    const float delta = event.delta.y / std::max(ppu, 1e-6f); // pointer up → list scrolls down
    const float before = m_offset;
    SetOffset(m_offset + delta);
    const float dt = Time::UnscaledDeltaTime();
    if (dt > 0.0f) {
        // Taken from the clamped offset, so pulling against an end reads as no speed. The blend
        // evens out jerky input: at dt 0.02 it moves 0.2 of the way, from 0 towards 500 giving
        // 100.
        const float speed = (m_offset - before) / dt;
        m_velocity += (speed - m_velocity) * std::min(1.0f, dt * 10.0f);
    }
}

void ScrollList::OnEndDrag(const PointerEventData&) {
    m_dragging = false;
}

void ScrollList::Update() {
    const float dt = Time::UnscaledDeltaTime();
    if (!m_dragging && m_velocity != 0.0f && dt > 0.0f) {
        // Decay follows elapsed time, not frames: a factor of 0.25 leaves half the speed after 0.5
        // s at any frame rate.
        m_velocity *= std::pow(m_deceleration, dt);
        if (std::abs(m_velocity) < 1.0f)
            m_velocity = 0.0f;
        const float wanted = m_offset + m_velocity * dt;
        SetOffset(wanted);
        if (m_offset != wanted)
            m_velocity = 0.0f; // hit an end
    }
    // Runs at rest too, so a view that changed height gets the rows it now needs.
    UpdateRows();
}

} // namespace engine
