/*
 * Checks pointer, touch and wheel input as game code sees it: events are queued, and the next
 * engine frame turns them into state that holds for that frame. The pointer calls follow one
 * primary finger, while the touch calls list every finger that is down. Input and Screen are
 * static, so tests reach them without an object; the fixture ties Input to its own engine, and its
 * Frame moves the queue along.
 */
#include "engine/input/Input.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Install(engine); }
    void Frame() { engine.Frame(1.0 / 60.0); }
    Engine engine;
};

} // namespace

// Down and up are reported for a single frame, while held lasts from one to the other. When a
// frame brings several events the position is that of the last, here the release at (16, 26).
TEST_F(InputTest, EventsArriveInTheNextFrameInOrder) {
    Input::InjectDown({10, 20});
    EXPECT_FALSE(Input::PointerWentDown()) << "not before the frame starts";
    Frame();
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, 20));
    Frame();
    EXPECT_FALSE(Input::PointerWentDown()) << "a press is reported once";
    EXPECT_TRUE(Input::PointerHeld());
    Input::InjectMove({15, 25});
    Input::InjectUp({16, 26});
    Frame();
    ASSERT_EQ(Input::FrameEvents().size(), 2u);
    EXPECT_EQ(Input::FrameEvents()[0].phase, PointerPhase::Move);
    EXPECT_EQ(Input::FrameEvents()[1].phase, PointerPhase::Up);
    EXPECT_TRUE(Input::PointerWentUp());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(16, 26));
}

// The first finger down, 7, becomes primary, and events of finger 8 are left out while it holds:
// four are queued and two are reported.
TEST_F(InputTest, OnlyThePrimaryPointerCounts) {
    Input::Queue(PointerPhase::Down, {100, 100}, 7);
    Input::Queue(PointerPhase::Down, {300, 300}, 8); // second finger
    Input::Queue(PointerPhase::Move, {310, 310}, 8);
    Input::Queue(PointerPhase::Move, {110, 100}, 7);
    Frame();
    ASSERT_EQ(Input::FrameEvents().size(), 2u);
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(110, 100));
    Input::Queue(PointerPhase::Up, {300, 300}, 8);
    Frame();
    EXPECT_TRUE(Input::FrameEvents().empty());
    EXPECT_TRUE(Input::PointerHeld()) << "lifting the second finger leaves the first down";
    Input::Queue(PointerPhase::Up, {110, 100}, 7);
    // The order in the queue matters: finger 7 must be up before 8 goes down for 8 to become
    // primary. Both changes fall in one frame, so down, up and held are all true together.
    Input::Queue(PointerPhase::Down, {200, 200}, 8); // a new press may start once the first ends
    Frame();
    ASSERT_EQ(Input::FrameEvents().size(), 2u);
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_TRUE(Input::PointerWentUp());
}

// A hovering move still updates the position, but an up without a down does not, so it stays at
// (5, 5) instead of (6, 6).
TEST_F(InputTest, HoveringMovesAndStrayUpsAreNotEvents) {
    Input::InjectMove({5, 5});
    Input::InjectUp({6, 6});
    Frame();
    EXPECT_TRUE(Input::FrameEvents().empty());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(5, 5));
    EXPECT_FALSE(Input::PointerWentUp());
}

TEST(ScreenTest, SizeIsKeptPositiveAndChangesAreCounted) {
    Screen::SetSize(300, 600);
    // The revision is compared with an earlier reading because other tests in the process may
    // already have raised it.
    const unsigned before = Screen::Revision();
    // A size that is not positive is ignored as a whole, not clamped, and does not count as a
    // change.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Screen::Height(), 600);
    EXPECT_EQ(Screen::Revision(), before);
    Screen::SetSize(1, 1);
    EXPECT_EQ(Screen::Revision(), before + 1);
    Screen::SetSize(1080, 1920);
    // Aspect is width over height: 1080 / 1920 = 0.5625.
    EXPECT_FLOAT_EQ(Screen::Aspect(), 0.5625f);
}

// A finger begins, then is moved or stationary in each frame, and is listed as ended for one frame
// before it disappears.
TEST_F(InputTest, TouchesFollowEveryFingerThroughTheirPhases) {
    Input::Queue(PointerPhase::Down, {10, 10}, 1);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1u);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::Queue(PointerPhase::Down, {100, 10}, 2);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2u);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).pointerId, 2);
    Input::Queue(PointerPhase::Move, {120, 10}, 2);
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(120, 10));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, 10)) << "the second finger is not the primary pointer";
    Input::Queue(PointerPhase::Up, {10, 10}, 1);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2u) << "a finger that came up is listed in its last frame";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1u);
    // With finger 1 gone, finger 2 moves from index 1 to index 0, so a finger has to be followed
    // by its pointerId and not by its index.
    EXPECT_EQ(Input::GetTouch(0).pointerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, AHoveringMouseIsNoTouch) {
    Input::InjectMove({5, 5});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0u);
    Input::InjectDown({5, 5});
    Input::InjectMove({8, 5});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1u);
    // Began takes precedence over Moved within one frame, but the position still includes the
    // move.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "moved in the frame it went down";
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(8, 5));
}

// Notches queued before a frame add up, 1 + 2 = 3. The sum reads as zero until that frame starts
// and again in the one after.
TEST_F(InputTest, WheelNotchesBelongToOneFrame) {
    Input::QueueWheel(1.0f);
    Input::QueueWheel(2.0f);
    EXPECT_EQ(Input::WheelDelta(), 0.0f);
    Frame();
    EXPECT_EQ(Input::WheelDelta(), 3.0f);
    Frame();
    EXPECT_EQ(Input::WheelDelta(), 0.0f);
}
