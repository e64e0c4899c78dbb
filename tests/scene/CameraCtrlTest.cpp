/*
 * Drives the camera rig through direct calls, messages and injected input, then runs frames and
 * compares where the rig and its view size end up. Calls such as a drag or a click set the target
 * at once, while the rig's node and the view size follow over later frames; that is why most
 * checks come after Seconds or Frames. The rig is a child of the platform, so its positions are
 * local to that platform. The rig, the tutorial state, the window hooks and the input queue live
 * outside the test bodies, so a test sets what it depends on first, in the order economy, tutorial
 * step, rig.
 */
#include "CameraFixture.h"

#include "core/Send.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerListener.h"
#include "scene/SceneInput.h"

#include <glm/gtc/epsilon.hpp>
#include <vector>

using namespace scene_test;
using engine::Node;

namespace {

// The tolerance applies to each axis by itself, not to the distance between the points.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// Where the camera's view ray meets the ground, in the platform's frame.
glm::vec3 GroundPointSeen(const Node& rig, const glm::vec3& rigLocalPos) {
    // The rig looks along its own +Z. The ray reaches height 0 after t = -y / forward.y: from
    // height 30 with forward.y at -0.6, t is 50. The view must tilt off the horizontal, or the
    // division is by zero.
    const glm::vec3 forward = glm::mat3_cast(rig.LocalRotation()) * glm::vec3(0, 0, 1);
    return rigLocalPos + forward * (-rigLocalPos.y / forward.y);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own and a base for the
// focus tests below.
class CameraCtrlTest : public CameraFixture {};

} // namespace

TEST_F(CameraCtrlTest, TheRigComesFromItsTemplateAndRestsWhereTheFixedViewWas) {
    BootEconomy();
    // The capture starts before the rig is made, so messages from reading the template fall into
    // it.
    engine::LogCapture log;
    CameraCtrl& rig = InitRig();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, ""), 0u) << "the shipped rig template reads cleanly";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
    Seconds(1.0);
    ASSERT_NE(rig.m_camera, nullptr);
    EXPECT_EQ(rig.m_camera->GetNode()->Name(), "Camera");
    EXPECT_EQ(engine::Camera::Main(), rig.m_camera);
    EXPECT_EQ(RigNode()->Parent(), platform);
    EXPECT_FLOAT_EQ(rig.m_camera->FieldOfView(), 50.0f);
    // Step 1 at boot: dolly 0 + 15, the camera where the scene's fixed camera stood.
    EXPECT_FLOAT_EQ(rig.GetOrthSize(), 15.0f);
    EXPECT_TRUE(Near(rig.m_camera->GetNode()->Position(), {0, 30, -30}, 1e-3f))
        << rig.m_camera->GetNode()->Position().y << " " << rig.m_camera->GetNode()->Position().z;
    EXPECT_TRUE(Near(RigNode()->LocalPosition(), rig.defaultPos));
    EXPECT_TRUE(Near(rig.targetPos, rig.defaultPos));
}

TEST_F(CameraCtrlTest, AtRestAStepOnePlatformFillsTheMiddleOfThePortraitScreen) {
    BootEconomy();
    CameraCtrl& rig = InitRig();
    Seconds(1.0);
    // The deck of a step-1 platform: 10 wide, 20 long, its centre under the rig's parent.
    const glm::vec3 centre = rig.m_camera->WorldToScreenPoint(platform->TransformPoint({0, 1, 0}));
    // The screen is 540 by 960, so 270 is the middle. Screen y grows upwards here: the forest
    // ahead is expected above 0.8 of the height, the deck's centre between 192 and 528.
    EXPECT_NEAR(centre.x, 270.0f, 1.0f) << "centred left to right";
    EXPECT_GT(centre.y, 960.0f * 0.2f);
    EXPECT_LT(centre.y, 960.0f * 0.55f) << "in the lower middle, the forest ahead above it";
    for (const glm::vec3 corner :
         {glm::vec3(-5, 1, -10), glm::vec3(5, 1, -10), glm::vec3(-5, 1, 10), glm::vec3(5, 1, 10)}) {
        const glm::vec3 screen = rig.m_camera->WorldToScreenPoint(platform->TransformPoint(corner));
        // A positive z means the point is in front of the camera. A point behind it can still
        // project to an x and y inside the screen, so the four bounds below would not be enough.
        EXPECT_GT(screen.z, 0.0f);
        EXPECT_GT(screen.x, 0.0f) << corner.x << "," << corner.z;
        EXPECT_LT(screen.x, 540.0f) << corner.x << "," << corner.z;
        EXPECT_GT(screen.y, 0.0f) << corner.x << "," << corner.z;
        EXPECT_LT(screen.y, 960.0f) << corner.x << "," << corner.z;
    }
    // The far forest reaches the top of the screen: the view is not pitched onto the deck alone.
    const glm::vec3 ahead = rig.m_camera->WorldToScreenPoint(platform->TransformPoint({0, 0, 60}));
    EXPECT_GT(ahead.y, 960.0f * 0.8f);
}

TEST_F(CameraCtrlTest, AGroundPointIsLookedAtFromItPlusCameraDir) {
    BootEconomy();
    CameraCtrl& rig = InitRig();
    for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3.4f, 0, 5.6f), glm::vec3(-6, 0, -9)}) {
        // Only the rotation is read from the rig's node and the position is passed in, so no
        // frames have to run. Getting p back shows that cameraDir lies along the view ray, which
        // the focus tests rely on when they add it to a ground point.
        const glm::vec3 seen = GroundPointSeen(*RigNode(), p + rig.cameraDir);
        EXPECT_TRUE(Near(seen, p)) << p.x << "," << p.z;
        EXPECT_NEAR((p + rig.cameraDir).y, rig.defaultPos.y, 1e-4f) << "the rig keeps its height";
    }
}

TEST_F(CameraCtrlTest, BootViewSizeFollowsThePlatformStep) {
    struct Case {
        int platformLv;
        float minimum;
        float boot;
    };
    // Steps 1 to 3: minimum 15 - 15 x step; boot adds 15 below step 2, else 25.
    for (const Case c : {Case{1, 0.0f, 15.0f}, Case{2, -15.0f, 10.0f}, Case{3, -30.0f, -5.0f}}) {
        SCOPED_TRACE(c.platformLv);
        // The economy is booted on the first pass alone; later passes raise the level of the same
        // factory. The level is set before Init, whose bounds follow from it: for step 3, 15 - 45
        // = -30, and with 25 added the boot size is -5.
        if (!FactoryMgr::Instance().GetCurrentFactory())
            BootEconomy();
        FactoryMgr::Instance().GetCurrentFactory()->SetPlatformLv(c.platformLv);
        CameraCtrl& rig = CameraCtrl::Instance();
        rig.Init();
        Seconds(1.0);
        EXPECT_FLOAT_EQ(rig.CAMERA_MIN_ORTHSIZE, c.minimum);
        EXPECT_FLOAT_EQ(rig.GetOrthSize(), c.boot);
    }
}

TEST_F(CameraCtrlTest, ZoomStaysWithinTheBoundsOfEachPlatformStep) {
    BootEconomy();
    CameraCtrl& rig = InitRig();
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        // The step is handed over directly and the factory's own level is left alone. The bounds
        // belong to the step given here.
        rig.AttachTo(*platform, step);
        Seconds(1.0);
        const float minimum = 15.0f - 15.0f * static_cast<float>(step);
        EXPECT_FLOAT_EQ(rig.GetOrthSize(), minimum) << "a new platform starts at its smallest distance";
        // Twenty steps of 5 cover 100, more than the widest range, from -30 to 35 at step 3, which
        // takes 13. The calls left over must have no effect at the bound.
        for (int i = 0; i < 20; ++i) {
            rig.ChangeOrthSize(false);
            Seconds(0.3);
        }
        EXPECT_FLOAT_EQ(rig.GetOrthSize(), CameraCtrl::CAMERA_MAX_ORTHSIZE);
        rig.ChangeOrthSize(true);
        Seconds(0.3);
        EXPECT_FLOAT_EQ(rig.GetOrthSize(), 30.0f) << "one pinch step is 5";
        for (int i = 0; i < 20; ++i) {
            rig.ChangeOrthSize(true);
            Seconds(0.3);
        }
        EXPECT_FLOAT_EQ(rig.GetOrthSize(), minimum);
        // A single request far outside the range must stop at the same bounds as the small steps
        // do.
        rig.ChangeViewSize(-500.0f, nullptr);
        Seconds(0.6);
        EXPECT_FLOAT_EQ(rig.GetOrthSize(), minimum);
        rig.ChangeViewSize(500.0f, nullptr);
        Seconds(0.6);
        EXPECT_FLOAT_EQ(rig.GetOrthSize(), CameraCtrl::CAMERA_MAX_ORTHSIZE);
    }
}

TEST_F(CameraCtrlTest, APlatformUpgradeToStepTwoMovesTheCameraToTwo) {
    BootEconomy();
    CameraCtrl& rig = InitRig();
    Seconds(1.0);
    ASSERT_FLOAT_EQ(rig.GetOrthSize(), 15.0f);
    // The level goes first because the message carries no step of its own: the new minimum, 15 -
    // 30 = -15, has to come from the factory. The size of 2 belongs to the upgrade; a boot at step
    // 2 gives 10.
    FactoryMgr::Instance().GetCurrentFactory()->SetPlatformLv(2);
    Send::SendMsg(SendType::PlatformUpgrade);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(rig.CAMERA_MIN_ORTHSIZE, -15.0f);
    EXPECT_FLOAT_EQ(rig.GetOrthSize(), 2.0f);
}

TEST_F(CameraCtrlTest, DragsMoveTheTargetByTheScreenShareAndStayInBounds) {
    BootEconomy();
    CameraCtrl& rig = InitRig();
    // The drag's gain depends on the view size, so the size is fixed first and asserted before any
    // distances are compared.
    rig.ChangeViewSize(35.0f, nullptr);
    Seconds(1.0);
    ASSERT_FLOAT_EQ(rig.GetOrthSize(), 35.0f);
    const glm::vec3 start = rig.targetPos;

    // At dolly 35 the gain is 10: a quarter of the width to the right is -2.5 in x.
    rig.OnCtrlDown({100, 400});
    rig.OnCtrlDrag({100 + 540 / 4.0f, 400});
    EXPECT_TRUE(rig.inDrag);
    EXPECT_NEAR(rig.targetPos.x, start.x - 2.5f, 1e-4f);
    EXPECT_NEAR(rig.targetPos.z, start.z, 1e-4f);
    // A tenth of the height up: twice the gain, so -2 in z.
    rig.OnCtrlDrag({100, 400 + 96});
    EXPECT_NEAR(rig.targetPos.x, start.x, 1e-4f) << "each drag is measured from where the touch began";
    EXPECT_NEAR(rig.targetPos.z, start.z - 2.0f, 1e-4f);

    rig.OnCtrlUp();
    rig.ResetDefaultPos(false);
    struct Case {
        glm::vec2 to;
        float x, z;
    };
    // Each drag goes far past its limit, so the result is the limit itself. 5100 pixels to the
    // left at gain 10 would be about 94 units, cut to 22; 4600 pixels up at gain 20 would be about
    // 96, cut to -50. The other axis must keep its starting value.
    for (const Case c : {Case{{-5000, 400}, 22.0f, start.z}, Case{{5000, 400}, -8.0f, start.z},
                         Case{{100, 5000}, start.x, -50.0f}, Case{{100, -5000}, start.x, -10.0f}}) {
        rig.OnCtrlDown({100, 400});
        rig.OnCtrlDrag(c.to);
        EXPECT_FLOAT_EQ(rig.targetPos.x, c.x) << c.to.x << "," << c.to.y;
        EXPECT_FLOAT_EQ(rig.targetPos.z, c.z) << c.to.x << "," << c.to.y;
        rig.OnCtrlUp();
        EXPECT_FALSE(rig.inDrag);
        // A drag starts from the current target, so without going back to the default the next
        // case would begin at this one's limit.
        rig.ResetDefaultPos(false);
    }
}

TEST_F(CameraCtrlTest, AMoveUnderATenthOfAPixelIsNoDrag) {
    BootEconomy();
    CameraCtrl& rig = InitRig();
    const glm::vec3 before = rig.targetPos;
    rig.OnCtrlDown({200, 200});
    rig.OnCtrlDrag({200.05f, 200});
    // Compared exactly on purpose: at gain 10 this move would shift the target by 0.05 / 540 x 10,
    // about 0.0009, which Near would let pass.
    EXPECT_EQ(rig.targetPos, before);
}

TEST_F(CameraCtrlTest, TheRigSmoothsTowardsItsTargetWithoutOvershoot) {
    BootEconomy();
    CameraCtrl& rig = InitRig();
    Seconds(1.0);
    rig.OnCtrlDown({100, 400});
    // The finger goes left, so the target goes right, far enough to be cut to the right limit.
    rig.OnCtrlDrag({-2000, 400});
    const float goal = rig.targetPos.x;
    ASSERT_FLOAT_EQ(goal, CameraCtrl::LIMIT_POS_RIGHT);
    float last = RigNode()->LocalPosition().x;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const float x = RigNode()->LocalPosition().x;
        // Never falling back and never passing the goal together rule out a swing around it. Both
        // also hold for a rig that stands still, so the last check asks for arrival.
        EXPECT_GE(x, last);
        EXPECT_LE(x, goal);
        last = x;
    }
    EXPECT_NEAR(last, goal, 0.01f);
}

TEST_F(CameraCtrlTest, EarlyTutorialStepsHoldTheRigAndTheZoom) {
    BootEconomy();
    SetTutorial(BaseTutorialState::UpgradePlatform);
    CameraCtrl& rig = InitRig();
    Seconds(1.0);
    const glm::vec3 before = RigNode()->LocalPosition();
    rig.OnCtrlDown({100, 400});
    rig.OnCtrlDrag({400, 400});
    rig.ChangeOrthSize(false);
    Seconds(1.0);
    EXPECT_EQ(RigNode()->LocalPosition(), before);
    EXPECT_FLOAT_EQ(rig.GetOrthSize(), 15.0f);
    // One zoom step after the lesson gives 20, not 25: the step asked for while the rig was held
    // was dropped, not saved up.
    SetTutorial(BaseTutorialState::UnlockSecondFloor);
    rig.ChangeOrthSize(false);
    Seconds(1.0);
    EXPECT_NE(RigNode()->LocalPosition(), before);
    EXPECT_FLOAT_EQ(rig.GetOrthSize(), 20.0f);
}

TEST_F(CameraCtrlTest, TheCameraStartMovesTheTutorialPastWelcomeOnly) {
    BootEconomy();
    SetTutorial(BaseTutorialState::Welcome);
    InitRig();
    EXPECT_EQ(TutorialMgr::baseTutorialState, BaseTutorialState::UpgradePlatform);
    // The tutorial state is static and the first start has already moved it on, so it is set again
    // before the second.
    SetTutorial(BaseTutorialState::UpgradeMachine);
    InitRig();
    EXPECT_EQ(TutorialMgr::baseTutorialState, BaseTutorialState::UpgradeMachine);
}

namespace {

// One tap and its expected outcome: how often each window opens and the view size afterwards. The
// untagged case keeps the 15 set before the tap.
struct FocusCase {
    const char* tag;
    int index;
    int machineOpens;
    int ctrlRoomOpens;
    float viewSize; // with platform step 1
};

// Boots the economy and replaces the window hooks with recorders, so a test can see which window a
// focus asked for. The hooks capture this, so they are good only for the life of the test object.
class FocusTest : public CameraCtrlTest {
protected:
    void SetUp() override {
        BootEconomy();
        CameraHooks::Shared().openMachineUpgradeWindow = [this](int index) {
            machineOpened.push_back(index);
        };
        CameraHooks::Shared().openCtrlRoomUpgradeWindow = [this] { ++ctrlRoomOpened; };
        // The count is read through this at each call, so a test changes the answer by assigning
        // openWindows.
        CameraHooks::Shared().openWindowCount = [this] { return openWindows; };
        target = Node::Create("m_center", platform);
        target->SetLocalPosition({3.4f, 1.2f, 5.6f});
    }
    std::vector<int> machineOpened;
    int ctrlRoomOpened = 0;
    // Two open windows still let a tap through; three refuse it.
    int openWindows = 2;
    Node* target = nullptr;
};

} // namespace

TEST_F(FocusTest, ATaggedObjectGetsTheGlideAndItsWindow) {
    for (const FocusCase c : {FocusCase{"Machine", 3, 1, 0, 25.0f}, FocusCase{"Platform", 0, 0, 1, 17.0f},
                              FocusCase{"Untagged", 2, 0, 0, 15.0f}}) {
        SCOPED_TRACE(c.tag);
        machineOpened.clear();
        ctrlRoomOpened = 0;
        CameraCtrl& rig = InitRig();
        // The rig is carried over from the case before. Attaching puts it back in its default pose
        // but at the smallest distance, 0 for step 1, so the size is then set to 15.
        rig.AttachTo(*platform, 1);
        rig.ChangeViewSize(15.0f, nullptr);
        Seconds(1.0);
        target->SetTag(c.tag);
        const glm::vec3 before = RigNode()->LocalPosition();
        rig.ClickObj(target, c.index, false, false);
        // No frame has run since the click: the window is asked for at once, not when the glide
        // ends.
        EXPECT_EQ(static_cast<int>(machineOpened.size()), c.machineOpens);
        if (c.machineOpens) {
            EXPECT_EQ(machineOpened[0], c.index);
        }
        EXPECT_EQ(ctrlRoomOpened, c.ctrlRoomOpens);
        Seconds(0.25);
        if (c.machineOpens || c.ctrlRoomOpens) {
            EXPECT_TRUE(rig.tweener.IsActive()) << "half way through the glide";
            Seconds(0.3);
            EXPECT_FALSE(rig.tweener.IsActive());
            // The aim is one unit left of the object and on the ground: (3.4, 1.2, 5.6) becomes
            // (2.4, 0, 5.6) before cameraDir is added.
            const glm::vec3 expected = glm::vec3(3.4f - 1.0f, 0.0f, 5.6f) + rig.cameraDir;
            EXPECT_TRUE(Near(RigNode()->LocalPosition(), expected));
            // Once the glide is over the smoothing pulls the rig to its target again. Had the
            // click moved the node without the target, the rig would drift back during this
            // second.
            Seconds(1.0);
            EXPECT_TRUE(Near(RigNode()->LocalPosition(), expected)) << "smoothing holds the focus";
            EXPECT_TRUE(Near(GroundPointSeen(*RigNode(), RigNode()->LocalPosition()), {2.4f, 0, 5.6f}));
        } else {
            Seconds(1.0);
            EXPECT_TRUE(Near(RigNode()->LocalPosition(), before));
        }
        EXPECT_FLOAT_EQ(rig.GetOrthSize(), c.viewSize);
    }
}

TEST_F(FocusTest, TheGlideTakesHalfASecondWhereverThePlatformHasDriven) {
    // Far away and turned by 130 degrees, yet the expected local position is the one used at the
    // origin. A glide measured in world units would miss it or still be running after 0.55
    // seconds.
    platform->SetPosition({4000, 0, 6000});
    platform->SetEulerAngles({0, 130, 0});
    CameraCtrl& rig = InitRig();
    Seconds(1.0);
    target->SetTag("Machine");
    rig.ClickObj(target, 1, false, false);
    Seconds(0.55);
    EXPECT_FALSE(rig.tweener.IsActive());
    EXPECT_TRUE(Near(RigNode()->LocalPosition(), glm::vec3(2.4f, 0, 5.6f) + rig.cameraDir));
}

TEST_F(FocusTest, RefusedWhenDraggedCoveredOrInTheSteeringLesson) {
    CameraCtrl& rig = InitRig();
    Seconds(1.0);
    target->SetTag("Machine");

    rig.OnCtrlDown({10, 10});
    // Moving 70 pixels puts the rig in a drag, which lasts until OnCtrlUp. The fourth argument of
    // ClickObj lets a click pass in spite of it.
    rig.OnCtrlDrag({80, 10});
    rig.ClickObj(target, 1, false, false);
    EXPECT_TRUE(machineOpened.empty()) << "a tap after a drag";
    rig.ClickObj(target, 1, false, true);
    EXPECT_EQ(machineOpened.size(), 1u) << "a window's own focus ignores the touch";
    rig.OnCtrlUp();

    machineOpened.clear();
    openWindows = 3;
    rig.ClickObj(target, 1, false, false);
    EXPECT_TRUE(machineOpened.empty()) << "three windows open";
    // The third argument overrides the window count.
    rig.ClickObj(target, 1, true, false);
    EXPECT_EQ(machineOpened.size(), 1u) << "forced";

    machineOpened.clear();
    openWindows = 2;
    SetTutorial(BaseTutorialState::CtrlPlatform);
    // With both overrides given, this tutorial step still refuses the click.
    rig.ClickObj(target, 1, true, true);
    EXPECT_TRUE(machineOpened.empty());
}

TEST_F(FocusTest, DragsWaitForTheGlideAndTheViewSizeComesBack) {
    CameraCtrl& rig = InitRig();
    Seconds(1.0);
    target->SetTag("Machine");
    rig.ClickObj(target, 1, false, false);
    // The click has already set the target, before the glide's first frame, so the drag below is
    // compared with the final aim.
    const glm::vec3 aim = rig.targetPos;
    rig.OnCtrlDown({10, 10});
    rig.OnCtrlDrag({300, 10});
    EXPECT_EQ(rig.targetPos, aim) << "no drag during the glide";
    Seconds(1.0);
    EXPECT_FLOAT_EQ(rig.lastOrthSize, 15.0f);
    EXPECT_FLOAT_EQ(rig.GetOrthSize(), 25.0f);
    // VIEW_SIZE_LAST asks for the remembered size instead of naming one: the click stored 15
    // before going to 25, and 15 comes back.
    rig.ChangeViewSize(CameraCtrl::VIEW_SIZE_LAST, nullptr);
    rig.ResetDefaultPos(false);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(rig.GetOrthSize(), 15.0f);
    EXPECT_TRUE(Near(RigNode()->LocalPosition(), rig.defaultPos, 0.01f));
}

namespace {

// What a floor's tap box does: the rig focuses its machine.
struct FocusOnTap : engine::Component, engine::TapListener {
    Node* focus = nullptr;
    int index = 0;
    // Passes neither override, so a drag or too many open windows still refuses the tap.
    void OnTap(engine::Collider&) override { CameraCtrl::Instance().ClickObj(focus, index, false, false); }
};

} // namespace

TEST_F(FocusTest, ATapOnAMachinesColliderFocusesIt) {
    CameraCtrl& rig = InitRig();
    Seconds(1.0);
    target->SetTag("Machine");
    auto* box = target->AddComponent<engine::BoxCollider>();
    box->SetSize({3, 3, 3});
    auto* tap = target->AddComponent<FocusOnTap>();
    tap->focus = target;
    tap->index = 4;
    const glm::vec3 screen = rig.m_camera->WorldToScreenPoint(target->Position());
    ASSERT_GT(screen.z, 0.0f);

    // Pressed, moved 60 pixels and released over the same machine: a drag, no focus.
    engine::Input::InjectDown({screen.x, screen.y});
    Frames(1);
    // The finger goes 30 pixels out and 30 back and lifts where it went down. Comparing the two
    // end points would call this a tap; the way covered has to count. A frame after each event
    // makes the move out seen by itself.
    engine::Input::InjectMove({screen.x + 30, screen.y});
    Frames(1);
    engine::Input::InjectMove({screen.x, screen.y});
    Frames(1);
    engine::Input::InjectUp({screen.x, screen.y});
    Frames(1);
    EXPECT_TRUE(machineOpened.empty());

    engine::Input::InjectTap({screen.x, screen.y});
    Frames(1);
    ASSERT_EQ(machineOpened, std::vector<int>{4});
    Seconds(0.6);
    EXPECT_TRUE(Near(RigNode()->LocalPosition(), glm::vec3(2.4f, 0, 5.6f) + rig.cameraDir));

    // Beside the machine: nothing.
    machineOpened.clear();
    engine::Input::InjectTap({screen.x + 200, screen.y + 200});
    Frames(1);
    EXPECT_TRUE(machineOpened.empty());
}

TEST_F(FocusTest, AFingerHeldToDriveIsNoTapWhenItLiftsOverAMachine) {
    CameraCtrl& rig = InitRig();
    Seconds(1.0);
    target->SetTag("Machine");
    target->AddComponent<engine::BoxCollider>()->SetSize({3, 3, 3});
    auto* tap = target->AddComponent<FocusOnTap>();
    tap->focus = target;
    tap->index = 4;
    // Pressed on the machine where the camera shows it now (a focus glides the camera to it).
    const auto press = [&](double seconds) {
        // Worked out anew for each press, because an accepted press moves the camera and the
        // machine then shows elsewhere.
        const glm::vec3 screen = rig.m_camera->WorldToScreenPoint(target->Position());
        machineOpened.clear();
        engine::Input::InjectDown({screen.x, screen.y});
        Seconds(seconds);
        engine::Input::InjectUp({screen.x, screen.y});
        Frames(1);
        // Read before the wait below, which lets a started glide finish so that the next press
        // meets a rig at rest.
        const bool opened = !machineOpened.empty();
        Seconds(1.0);
        return opened;
    };
    // The scene sending the control messages itself, and the game's main screen doing it.
    for (const bool sceneSteers : {true, false}) {
        SCOPED_TRACE(sceneSteers ? "the scene steers" : "the main screen steers");
        SceneInput::sendCtrlMessages = sceneSteers;
        EXPECT_TRUE(press(0.3)) << "a press of a third of a second is a tap";
        EXPECT_FALSE(press(1.5)) << "lifting the finger after driving opened the machine";
    }
    // The flag is static and outlives the test, so it is put back for those that follow.
    SceneInput::sendCtrlMessages = true;
}

TEST_F(CameraCtrlTest, AnotherPlatformTakesTheRigInItsDefaultPose) {
    BootEconomy();
    CameraCtrl& rig = InitRig();
    rig.OnCtrlDown({100, 400});
    rig.OnCtrlDrag({400, 100});
    Seconds(1.0);
    Node* other = Node::Create("Platform");
    other->SetPosition({25, 0, 300});
    other->SetEulerAngles({0, 90, 0});
    // The finger is still down and the target is off its default. The pose is checked before any
    // frame runs, so the change must be immediate, and the target must be reset too or the
    // smoothing would pull the rig away in the second that follows.
    rig.SetCameraTarget(*other);
    EXPECT_EQ(RigNode()->Parent(), other);
    EXPECT_TRUE(Near(RigNode()->LocalPosition(), rig.defaultPos));
    EXPECT_TRUE(Near(RigNode()->LocalEulerAngles(), rig.defaultRot, 1e-2f));
    EXPECT_EQ(rig.targetPos, rig.defaultPos);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(rig.GetOrthSize(), 0.0f) << "the smallest distance of step 1";
    EXPECT_TRUE(Near(RigNode()->LocalPosition(), rig.defaultPos));
}

TEST_F(CameraCtrlTest, TheMainCameraPausesBehindFullScreenWindows) {
    BootEconomy();
    CameraCtrl& rig = InitRig();
    Send::SendMsg(SendType::CloseMainCamera);
    EXPECT_FALSE(rig.m_camera->Enabled());
    Send::SendMsg(SendType::OpenMainCamera);
    EXPECT_TRUE(rig.m_camera->Enabled());
}

TEST_F(CameraCtrlTest, ControlMessagesDriveTheDrag) {
    BootEconomy();
    CameraCtrl& rig = InitRig();
    Seconds(1.0);
    Send::SendMsg(SendType::CtrlDown, {glm::vec2(100, 400)});
    // 135 pixels, a quarter of the width, to the right: the target goes left.
    Send::SendMsg(SendType::CtrlDrag, {glm::vec2(235, 400)});
    EXPECT_TRUE(rig.inDrag);
    EXPECT_LT(rig.targetPos.x, rig.defaultPos.x);
    Send::SendMsg(SendType::CtrlUp, {glm::vec2(235, 400)});
    EXPECT_FALSE(rig.inDrag);
    engine::LogCapture log;
    // A bool stands where a position is expected. The capture is opened after the well-formed
    // messages, so they cannot account for the error.
    Send::SendMsg(SendType::CtrlDrag, {true});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CtrlDrag"))
        << "a malformed message is logged, not fatal";
}

TEST_F(CameraCtrlTest, PinchAndWheelZoom) {
    BootEconomy();
    CameraCtrl& rig = InitRig();
    Seconds(1.0);
    ASSERT_FLOAT_EQ(rig.GetOrthSize(), 15.0f);

    // Two fingers spreading: the camera comes closer, a step per frame, up to the bound.
    engine::Input::Queue(engine::PointerPhase::Down, {200, 400}, 1);
    engine::Input::Queue(engine::PointerPhase::Down, {300, 400}, 2);
    Frames(1);
    // The fingers began 100 pixels apart and are now 150. Zooming goes on for as long as the gap
    // differs from the starting one, without further movement; the later gap of 20 reverses it.
    engine::Input::Queue(engine::PointerPhase::Move, {350, 400}, 2);
    Frames(1);
    EXPECT_TRUE(rig.inDrag);
    Seconds(2.0); // held still, still spread
    EXPECT_FLOAT_EQ(rig.GetOrthSize(), CameraCtrl::CAMERA_MAX_ORTHSIZE);
    // Pinched in below the starting distance: away, down to the bound.
    engine::Input::Queue(engine::PointerPhase::Move, {220, 400}, 2);
    Frames(1);
    Seconds(2.0);
    EXPECT_FLOAT_EQ(rig.GetOrthSize(), 0.0f);
    engine::Input::Queue(engine::PointerPhase::Up, {200, 400}, 1);
    engine::Input::Queue(engine::PointerPhase::Up, {220, 400}, 2);
    Seconds(0.5);

    // The wheel: one step of 5 a notch, notches in a row add up.
    engine::Input::QueueWheel(1);
    Frames(1);
    // Comes one frame after the first notch, while that zoom is still under way. Counting from the
    // goal gives 0 + 5 + 10 = 15; counting from the size shown at that moment would fall short.
    engine::Input::QueueWheel(2);
    Frames(1);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(rig.GetOrthSize(), 15.0f);
    engine::Input::QueueWheel(-10);
    Frames(1);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(rig.GetOrthSize(), 0.0f);
    // Not while a window covers the scene.
    CameraHooks::Shared().openWindowCount = [] { return 3; };
    // The size is at its minimum, so the notches point upwards: two accepted ones would show as
    // 10.
    engine::Input::QueueWheel(2);
    Frames(1);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(rig.GetOrthSize(), 0.0f);
}

TEST_F(CameraCtrlTest, AMissingRigTemplateIsOneErrorAndAPlainCamera) {
    testing_support::TempDir emptyAssets;
    // The template is read when the rig is made, so the empty directory has to be in place before
    // that.
    engine::Paths::SetAssetsDir(emptyAssets.Path());
    engine::LogCapture log;
    CameraCtrl& rig = InitRig();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Camera/CameraRig"));
    ASSERT_NE(rig.m_camera, nullptr);
    Seconds(1.0);
    // Nothing is compared after this: the drag and the frames just have to run on the plain
    // camera.
    rig.OnCtrlDown({0, 0});
    rig.OnCtrlDrag({100, 100});
    Seconds(1.0);
}

namespace {

// A fixed run of drags, taps, pinches and zooms; returns the rig's and camera's final positions.
std::vector<float> PlayScript() {
    CameraCtrl& rig = CameraCtrl::Instance();
    const engine::Node* rigNode = rig.GetNode();
    std::vector<float> out;
    // Runs one frame and records x, z and the view size, so the result is the whole path: 30 + 20
    // + 40 frames make 270 numbers.
    auto frame = [&] {
        engine::Engine::Current().Frame(DT);
        out.push_back(rigNode->LocalPosition().x);
        out.push_back(rigNode->LocalPosition().z);
        out.push_back(rig.GetOrthSize());
    };
    engine::Input::InjectDown({100, 500});
    for (int i = 0; i < 30; ++i) {
        engine::Input::InjectMove(
            {100.0f + 7.0f * static_cast<float>(i), 500.0f - 3.0f * static_cast<float>(i)});
        frame();
    }
    // Lifts at the next point of the same line: 100 + 7 x 30 = 310 and 500 - 3 x 30 = 410.
    engine::Input::InjectUp({310, 410});
    for (int i = 0; i < 20; ++i)
        frame();
    engine::Input::QueueWheel(1);
    for (int i = 0; i < 40; ++i)
        frame();
    return out;
}

} // namespace

TEST_F(CameraCtrlTest, TheSameInputsGiveTheSameCameraPath) {
    BootEconomy();
    InitRig();
    Seconds(1.0);
    const std::vector<float> first = PlayScript();
    // Brings back the start of the first run: default pose, size 15, and a second to settle.
    // Otherwise the second run would begin where the first ended.
    CameraCtrl::Instance().AttachTo(*platform, 1);
    CameraCtrl::Instance().ChangeViewSize(15.0f, nullptr);
    Seconds(1.0);
    const std::vector<float> second = PlayScript();
    ASSERT_EQ(first.size(), second.size());
    // Compared without a tolerance, so a path that depended on real time or on something left over
    // from the first run would fail.
    EXPECT_EQ(first, second);
    // Three numbers per frame put the x of the last frame three places from the end; the front is
    // the x of the first. Without this check two runs that never moved would pass as equal.
    EXPECT_NE(first.front(), first[first.size() - 3]) << "the run moved the rig";
}
