/*
 * Feeds injected touches through whole frames and checks which control messages SceneInput puts on
 * the bus. A touch starts undecided: moving past twenty pixels makes it a camera drag, and holding
 * still for half a second makes it steering. The choice then lasts until the finger lifts or a
 * window opens over the scene. Drags carry the finger's position, while steering carries a value
 * from -1 to 1 measured from where the touch began. The last test checks the steering arithmetic
 * alone, without a scene.
 */
#include "CameraFixture.h"

#include "scene/SceneInput.h"
#include "support/BusRecorder.h"

#include <glm/gtc/epsilon.hpp>

using namespace scene_test;
using testing_support::BusRecorder;

namespace {

class SceneInputTest : public CameraFixture {
protected:
    void SetUp() override {
        BootEconomy();
        // Replaces the real window count with a field, so a test can open or close a window in the
        // middle of a touch.
        CameraHooks::Shared().openWindowCount = [this] { return openWindows; };
        InitRig();
        Seconds(1.0);
    }
    // The switch is static, so a test that turns it off would silence the ones that run after it.
    void TearDown() override { SceneInput::sendCtrlMessages = true; }

    // With two windows open, touches still reach the scene. The tests use three to stand for a
    // window on top of it.
    int openWindows = 2;
    BusRecorder bus{SendType::CtrlDown, SendType::CtrlDrag, SendType::CtrlUp, SendType::CtrlPlatform,
                    SendType::CtrlDragPlatform};
};

} // namespace

TEST_F(SceneInputTest, ADragPastTwentyPixelsMovesTheCamera) {
    engine::Input::InjectDown({100, 500});
    Frames(1);
    ASSERT_EQ(bus.Count(SendType::CtrlDown), 1);
    EXPECT_EQ(MsgArg<glm::vec2>(bus.Last(SendType::CtrlDown).Args(), 0), glm::vec2(100, 500));
    engine::Input::InjectMove({115, 500});
    Frames(1);
    EXPECT_EQ(bus.Count(SendType::CtrlDrag), 0) << "15 pixels is still a touch";
    engine::Input::InjectMove({160, 500});
    Frames(1);
    ASSERT_EQ(bus.Count(SendType::CtrlDrag), 1);
    EXPECT_EQ(MsgArg<glm::vec2>(bus.Last(SendType::CtrlDrag).Args(), 0), glm::vec2(160, 500));
    EXPECT_TRUE(CameraCtrl::Instance().inDrag);
    // Back near the start and held: it stays a camera drag and never steers.
    engine::Input::InjectMove({105, 500});
    // Twice the steering hold, and only 5 pixels from the start, so an undecided touch would steer
    // here. More than 50 drag messages in about 60 frames show that a drag is sent even while the
    // finger rests.
    Seconds(1.0);
    EXPECT_EQ(bus.Count(SendType::CtrlPlatform), 0);
    EXPECT_GT(bus.Count(SendType::CtrlDrag), 50);
    engine::Input::InjectUp({105, 500});
    Frames(1);
    EXPECT_EQ(bus.Count(SendType::CtrlUp), 1);
    EXPECT_FALSE(CameraCtrl::Instance().inDrag);
}

TEST_F(SceneInputTest, AStillHoldOfHalfASecondSteersThePlatform) {
    CameraCtrl& rig = CameraCtrl::Instance();
    // Pulls the camera away from its default first. Otherwise the check that steering puts it back
    // would pass without anything having moved.
    rig.OnCtrlDown({0, 0});
    rig.OnCtrlDrag({300, 300});
    engine::Input::InjectDown({270, 300});
    Seconds(0.4);
    EXPECT_EQ(bus.Count(SendType::CtrlPlatform), 0);
    // Brings the hold from 0.4 s to 0.55 s, just past the half second.
    Seconds(0.15);
    ASSERT_EQ(bus.Count(SendType::CtrlPlatform), 1);
    EXPECT_TRUE(MsgArg<bool>(bus.Last(SendType::CtrlPlatform).Args(), 0));
    EXPECT_EQ(rig.targetPos, rig.defaultPos) << "steering puts the camera back";
    // Full reach to the right steers fully; half the reach halfway.
    const float reach = SceneInput::STEER_REACH * 540.0f;
    // The offset counts from the touch's start at x = 270. Three reaches to the right are cut to
    // 1, and half a reach to the left gives -0.5.
    engine::Input::InjectMove({270 + 3 * reach, 300});
    Frames(1);
    EXPECT_FLOAT_EQ(MsgArg<float>(bus.Last(SendType::CtrlDragPlatform).Args(), 0), 1.0f);
    engine::Input::InjectMove({270 - reach / 2, 300});
    Frames(1);
    EXPECT_FLOAT_EQ(MsgArg<float>(bus.Last(SendType::CtrlDragPlatform).Args(), 0), -0.5f);
    EXPECT_EQ(bus.Count(SendType::CtrlDrag), 0) << "a steering touch never drags the camera";
    engine::Input::InjectUp({270 - reach / 2, 300});
    Frames(1);
    EXPECT_EQ(bus.Count(SendType::CtrlUp), 1);
    // Lifting the finger sends a second CtrlPlatform, now false, so whoever began steering on the
    // first one is told to stop.
    ASSERT_EQ(bus.Count(SendType::CtrlPlatform), 2);
    EXPECT_FALSE(MsgArg<bool>(bus.Last(SendType::CtrlPlatform).Args(), 0));
}

TEST_F(SceneInputTest, EarlyTutorialHoldsNeverSteer) {
    SetTutorial(BaseTutorialState::UpgradeMachine);
    engine::Input::InjectDown({270, 300});
    // Four times the normal hold, so the silence comes from the tutorial step and not from a short
    // touch.
    Seconds(2.0);
    EXPECT_EQ(bus.Count(SendType::CtrlPlatform), 0);
}

TEST_F(SceneInputTest, TheSteeringLessonEndsOnTheFirstSteer) {
    TutorialMgr::Instance().InitMsg();
    SetTutorial(BaseTutorialState::CtrlPlatform);
    engine::Input::InjectDown({270, 300});
    Seconds(0.6);
    EXPECT_EQ(TutorialMgr::baseTutorialState, BaseTutorialState::CtrlPlatform)
        << "holding is not steering yet";
    // The hold has already begun steering. Moving 60 pixels to the right gives the first real
    // direction, and that completes the lesson.
    engine::Input::InjectMove({330, 300});
    Frames(2);
    EXPECT_NE(TutorialMgr::baseTutorialState, BaseTutorialState::CtrlPlatform);
}

TEST_F(SceneInputTest, WindowsOverTheSceneTakeTheFinger) {
    openWindows = 3;
    engine::Input::InjectDown({100, 500});
    Frames(1);
    engine::Input::InjectMove({300, 500});
    Seconds(1.0);
    engine::Input::InjectUp({300, 500});
    Frames(1);
    EXPECT_TRUE(bus.Entries().empty());

    // A window opening during a touch ends it.
    openWindows = 2;
    engine::Input::InjectDown({100, 500});
    Seconds(0.6);
    ASSERT_EQ(bus.Count(SendType::CtrlPlatform), 1);
    // No finger is lifted here. The window alone must end the touch within one frame, with the
    // same CtrlUp and CtrlPlatform false as a release.
    openWindows = 3;
    Frames(1);
    EXPECT_EQ(bus.Count(SendType::CtrlUp), 1);
    EXPECT_EQ(bus.Count(SendType::CtrlPlatform), 2);
    EXPECT_FALSE(MsgArg<bool>(bus.Last(SendType::CtrlPlatform).Args(), 0));
}

// Runs a full down, drag and up with the windows allowing it, so only the switch can explain the
// empty record.
TEST_F(SceneInputTest, SwitchedOffItSendsNothing) {
    SceneInput::sendCtrlMessages = false;
    engine::Input::InjectDown({100, 500});
    Frames(1);
    engine::Input::InjectMove({300, 500});
    Seconds(1.0);
    engine::Input::InjectUp({300, 500});
    Frames(1);
    EXPECT_TRUE(bus.Entries().empty());
}

TEST(SteerDirTest, TheOffsetOverTheReachStaysInTheUnitCircle) {
    struct Case {
        glm::vec2 offset;
        glm::vec2 expected;
    };
    // With a reach of 100, (50, 0) becomes 0.5 and (300, 0) is cut to 1. For (300, 300) the length
    // is limited and not each axis, which gives 0.707 on both; cutting each axis alone would give
    // (1, 1), outside the circle. A zero offset must stay zero and not be divided by its own
    // length.
    for (const Case c : {Case{{300, 0}, {1, 0}}, Case{{50, 0}, {0.5f, 0}}, Case{{0, -40}, {0, -0.4f}},
                         Case{{300, 300}, {0.70710677f, 0.70710677f}}, Case{{0, 0}, {0, 0}}}) {
        const glm::vec2 v = SceneInput::SteerDir(c.offset, 100.0f);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(v, c.expected, 1e-5f))) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(glm::length(v), 1.0f + 1e-5f);
    }
}
