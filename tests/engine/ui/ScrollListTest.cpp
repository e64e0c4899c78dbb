/*
 * Drives a ScrollList of 1000 rows through real engine frames and checks which rows it shows, how
 * far it scrolls and how few nodes it uses. The factory and binder given to the list in SetUp
 * record what it does: one counts the nodes made, the other notes the item each node was last
 * bound to. ItemAt joins those notes with the rows' places on the screen. Tests run a Frame after
 * changing the list, before they look at its rows.
 */
#include "engine/ui/ScrollList.h"
#include "UiTestSupport.h"

#include <map>
#include <set>

using namespace engine;
using namespace ui_test;

namespace {

// Centred on a 1334-high screen, the viewport spans y = 267 to 1067. It holds exactly eight rows,
// and a ninth shows when the offset is not a multiple of the row height.
constexpr float VIEW_HEIGHT = 800.0f;
constexpr float ROW_HEIGHT = 100.0f;

class ScrollListTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* viewport =
            AddRect(canvasNode, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, VIEW_HEIGHT});
        viewport->GetNode()->AddComponent<Image>()->SetColor({1, 1, 1, 0.1f});
        viewport->GetNode()->AddComponent<RectMask>();
        list = viewport->GetNode()->AddComponent<ScrollList>();
        list->SetRowHeight(ROW_HEIGHT);
        list->SetRowFactory([this](Node* content) {
            ++made;
            Node* row = Node::Create("row", content);
            row->AddComponent<Image>();
            return row;
        });
        // Binding a reused node overwrites its entry, so the map holds the latest item for each
        // node.
        list->SetRowBinder([this](Node* row, int index) { bound[row] = index; });
        list->SetItemCount(1000);
    }
    void Frame() { engine.Frame(1.0 / 60.0); }
    // The item shown at a screen height, from the rows' bindings and places.
    int ItemAt(float screenY) {
        // Returns -2 while the list has no content node and -1 when no active row covers the
        // height, so neither can pass for an item index.
        Node* content = list->Content();
        if (!content)
            return -2;
        for (size_t i = 0; i < content->ChildCount(); ++i) {
            Node* row = content->Child(i);
            // Inactive rows keep their last binding and place, and would otherwise be reported as
            // shown.
            if (!row->ActiveSelf())
                continue;
            auto* rt = row->GetComponent<RectTransform>();
            // The bottom edge counts and the top edge does not, so a height shared by two rows
            // belongs to the upper one.
            if (rt->ScreenCorners()[0].y <= screenY && screenY < rt->ScreenCorners()[1].y)
                return bound[row];
        }
        return -1;
    }

    ScrollList* list = nullptr;
    int made = 0;
    std::map<Node*, int> bound;
};

} // namespace

TEST_F(ScrollListTest, AThousandRowsKeepAboutAScreenfulOfNodes) {
    Frame();
    // 800 / 100 + 1 = 9 rows.
    const size_t screenful = static_cast<size_t>(VIEW_HEIGHT / ROW_HEIGHT) + 1;
    EXPECT_LE(list->RowNodeCount(), screenful);
    EXPECT_GE(list->VisibleRowCount(), screenful - 1);
    // The viewport's top edge, 1067. Going 50 down hits the middle of the first row, 750 down the
    // middle of the eighth.
    const float top = 667 + VIEW_HEIGHT / 2;
    EXPECT_EQ(ItemAt(top - 50), 0);
    EXPECT_EQ(ItemAt(top - 750), 7);

    list->ScrollToIndex(500);
    Frame();
    EXPECT_EQ(ItemAt(top - 50), 500);
    EXPECT_LE(list->RowNodeCount(), screenful + 1) << "scrolling reuses rows";
    EXPECT_LE(made, static_cast<int>(screenful + 1));

    // Far past the end, so the offset is clamped to 1000 × 100 - 800 = 99200, which puts item 999
    // in the bottom row.
    list->SetOffset(1e9f);
    EXPECT_FLOAT_EQ(list->Offset(), 1000 * ROW_HEIGHT - VIEW_HEIGHT);
    Frame();
    EXPECT_EQ(ItemAt(667 - VIEW_HEIGHT / 2 + 50), 999);
    list->SetOffset(-50);
    EXPECT_FLOAT_EQ(list->Offset(), 0.0f);
}

TEST_F(ScrollListTest, ShrinkingTheListRebindsAndClamps) {
    list->ScrollToIndex(990);
    Frame();
    list->SetItemCount(3);
    Frame();
    // Three rows are 300 high, less than the viewport, so there is nowhere to scroll.
    EXPECT_FLOAT_EQ(list->Offset(), 0.0f);
    EXPECT_EQ(list->VisibleRowCount(), 3u);
    // Three visible rows and three distinct indices together rule out an item shown twice. The
    // loop reads nodes bound earlier, so it relies on surplus rows being deactivated, not
    // destroyed.
    std::set<int> shown;
    for (auto& [row, index] : bound)
        if (row->ActiveSelf())
            shown.insert(index);
    EXPECT_EQ(shown, (std::set<int>{0, 1, 2}));
}

TEST_F(ScrollListTest, DragsGlideOnAfterReleaseAndStopAtTheEnds) {
    glm::vec2 at(375, 400);
    Input::InjectDown(at);
    Frame();
    for (int i = 0; i < 10; ++i) { // drag up 30 pixels a frame: the list scrolls down
        at.y += 30;
        Input::InjectMove(at);
        Frame();
    }
    const float draggedTo = list->Offset();
    EXPECT_NEAR(draggedTo, 300, 1e-3f); // the move that crosses the threshold carries its whole step
    Input::InjectUp(at);
    Frame();
    EXPECT_GT(list->Velocity(), 0.0f);
    float last = list->Offset();
    float lastSpeed = list->Velocity();
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_GE(list->Offset(), last);
        EXPECT_LE(list->Velocity(), lastSpeed);
        last = list->Offset();
        lastSpeed = list->Velocity();
    }
    EXPECT_GT(last, draggedTo + 50) << "it glides on";
    for (int i = 0; i < 600; ++i)
        Frame();
    EXPECT_EQ(list->Velocity(), 0.0f) << "and comes to rest";

    // A fling towards the top stops at the first row.
    list->SetOffset(100);
    // The pointer is at y = 700 after the first drag. Five moves of 60 down pull the list back by
    // 300, more than its offset of 100, so it must stop at 0 and lose its speed.
    Input::InjectDown(at);
    Frame();
    for (int i = 0; i < 5; ++i) {
        at.y -= 60;
        Input::InjectMove(at);
        Frame();
    }
    Input::InjectUp(at);
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_FLOAT_EQ(list->Offset(), 0.0f);
    EXPECT_EQ(list->Velocity(), 0.0f);
}

TEST_F(ScrollListTest, RowsOutsideTheViewportAreClippedFromHits) {
    Frame();
    const float below = 667 - VIEW_HEIGHT / 2 - 20; // under the viewport: row 8 may exist there, clipped
    Graphic* hit = EventSystem::Raycast({375, below});
    // Hitting nothing or something outside the list is fine; a hit on a row is not.
    EXPECT_TRUE(hit == nullptr || !hit->GetNode()->IsChildOf(list->Content()));
}
