// The small scene components as templates use them: the arrow's marks, the spin, trigger contacts
// and the machine's animation event.

#include "engine/assets/TemplateFixture.h"

#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MovingBody.h"
#include "engine/time/Time.h"
#include "scene/AnimationEventProxy.h"
#include "scene/ArrowProxy.h"
#include "scene/RotateProxy.h"
#include "scene/SceneComponents.h"
#include "scene/TriggerEnterProxy.h"

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using engine::Node;

namespace {

// Counts how often its node is shown, to see a mark's animation restart.
struct ShowCount : engine::Component {
    // Compared before and after a call, not with a fixed number, because building the template may
    // already have enabled the node.
    int shown = 0;

protected:
    void OnEnable() override { ++shown; }
};

// The tips and tips02 marks start at different positions, and only tips is rotated, so they can
// match after Init only if the pose was copied.
const char* ARROW = R"({"name": "Arrow", "position": [-3.4, 5, 5.6], "components": [{"type": "ArrowProxy"}],
  "children": [
    {"name": "Arrow", "components": [{"type": "ShowCount"}]},
    {"name": "tips", "position": [0, 1.5, 0.2], "rotation": [0, 45, 0], "components": [{"type": "ShowCount"}]},
    {"name": "tips02", "position": [9, 9, 9], "components": [{"type": "ShowCount"}]}]})";

class SceneComponentsTest : public template_test::TemplateFixture {
protected:
    // Both registrations must come before a template is instantiated, because the JSON names its
    // component types by these strings.
    SceneComponentsTest() {
        RegisterSceneComponents(registry);
        registry.RegisterType<ShowCount>("ShowCount");
    }
    // Steps at a fixed 1/60 s, so 60 frames are one second whatever the speed of the machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60.0);
    }
    // Gives -1 when the mark or its counter is missing, which keeps a broken template apart from a
    // mark that was shown zero times.
    static int Shown(Node* arrow, const char* child) {
        Node* mark = arrow->Find(child);
        ShowCount* count = mark ? mark->GetComponent<ShowCount>() : nullptr;
        return count ? count->shown : -1;
    }
};

} // namespace

TEST_F(SceneComponentsTest, ArrowInitHidesTheMarksAndPutsTheResetTipWhereTheTipIs) {
    Write("Prefab/Arrow.json", ARROW);
    Node* node = store.Instantiate("Prefab/Arrow");
    ASSERT_NE(node, nullptr);
    auto* arrow = node->GetComponent<ArrowProxy>();
    ASSERT_NE(arrow, nullptr);
    arrow->Init();
    for (const char* child : {"Arrow", "tips", "tips02"})
        EXPECT_FALSE(node->Find(child)->ActiveSelf()) << child;
    EXPECT_EQ(node->Find("tips02")->LocalPosition(), node->Find("tips")->LocalPosition());
    EXPECT_EQ(node->Find("tips02")->LocalRotation(), node->Find("tips")->LocalRotation());

    // Pairs each show method with the child it controls, so all three marks go through the same
    // checks.
    struct Step {
        void (ArrowProxy::*show)(bool);
        const char* child;
    };
    for (const Step s : {Step{&ArrowProxy::ShowArrow, "Arrow"}, Step{&ArrowProxy::ShowTips, "tips"},
                         Step{&ArrowProxy::ShowResetTips, "tips02"}}) {
        // Showing twice must add exactly one. A second enable on a mark that is already visible
        // would raise the count by two and restart its animation.
        const int before = Shown(node, s.child);
        (arrow->*s.show)(true);
        (arrow->*s.show)(true);
        EXPECT_TRUE(node->Find(s.child)->ActiveSelf()) << s.child;
        EXPECT_EQ(Shown(node, s.child), before + 1) << s.child << ": shown again would restart its animation";
        (arrow->*s.show)(false);
        EXPECT_FALSE(node->Find(s.child)->ActiveSelf()) << s.child;
    }
    arrow->ShowTips(true);
    arrow->Init();
    EXPECT_FALSE(node->Find("tips")->ActiveSelf()) << "every Init hides them again";
}

TEST_F(SceneComponentsTest, AnArrowMissingAMarkSaysWhichAndKeepsTheOthers) {
    Write("Prefab/Arrow.json", R"({"name": "Arrow", "components": [{"type": "ArrowProxy"}],
      "children": [{"name": "Arrow"}]})");
    // The parent gives the arrow a longer path, so the error can be checked for naming the machine
    // it belongs to and not just "Arrow".
    Node* floor = Node::Create("machine_3");
    Node* node = store.Instantiate("Prefab/Arrow", floor);
    ASSERT_NE(node, nullptr);
    engine::LogCapture log;
    auto* arrow = node->GetComponent<ArrowProxy>();
    arrow->Init();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "machine_3/Arrow has no child tips, tips02"));
    // Two of these three marks do not exist. The calls for them must do nothing, and the one for
    // the existing mark must still work.
    arrow->ShowTips(true);
    arrow->ShowResetTips(true);
    arrow->ShowArrow(true);
    EXPECT_TRUE(node->Find("Arrow")->ActiveSelf());
    // A second Init finds the same marks missing but must not log them again.
    arrow->Init();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no child"), 1u) << "said once";
}

TEST_F(SceneComponentsTest, RotateProxySpinsByGameTime) {
    Write("Prefab/Fan.json", R"({"name": "Fan", "rotation": [0, 10, 0],
      "components": [{"type": "RotateProxy", "speed": [0, 90, 0]}]})");
    Node* fan = store.Instantiate("Prefab/Fan");
    ASSERT_NE(fan, nullptr);
    Frames(60); // one second of game time (the first frame's update included)
    const float yaw = fan->LocalEulerAngles().y;
    // The start yaw of 10 plus 90 degrees per second for one second gives 100. Adding 360 before
    // fmod brings a negative reading into the same range, so -260 also becomes 100.
    EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), 100.0f, 0.5f);
    // Frames keep running at scale zero, so an unchanged yaw shows that the spin follows game time
    // and not the frame count.
    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_NEAR(std::fmod(fan->LocalEulerAngles().y + 360.0f, 360.0f), 100.0f, 0.5f) << "paused game time";
    // The scale is static and outlives this node, so it has to go back to 1 before the long spin
    // below.
    engine::Time::SetTimeScale(1.0f);
    // A long spin on two axes stays a clean turn rate: the angles do not drift or flip.
    auto* spin = fan->GetComponent<RotateProxy>();
    ASSERT_NE(spin, nullptr);
    spin->speed = {30, 45, 0};
    fan->SetLocalEulerAngles({0, 0, 0});
    Frames(60 * 12); // 12 s: 360 degrees about x, 540 about y
    const glm::quat expected = glm::quat(glm::radians(glm::vec3(0, 180, 0)));
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.9999 allows an error of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(fan->LocalRotation(), expected)), 0.9999f);
}

// A bare number is not taken as a speed for all axes. The bad field fails the whole template, so
// Instantiate returns null instead of a fan that stands still.
TEST_F(SceneComponentsTest, RotateProxyRefusesASpeedThatIsNotAVector) {
    Write("Prefab/Fan.json", R"({"name": "Fan", "components": [{"type": "RotateProxy", "speed": 90}]})");
    engine::LogCapture log;
    EXPECT_EQ(store.Instantiate("Prefab/Fan"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "speed"));
}

TEST_F(SceneComponentsTest, TriggerEnterProxyForwardsItsOwnCollidersContacts) {
    Write("Prefab/Tile.json", R"({"name": "Tile", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}, {"type": "TriggerEnterProxy"}]})");
    Write("Prefab/Mover.json", R"({"name": "Mover", "position": [20, 0, 0], "components": [
      {"type": "MovingBody"}, {"type": "BoxCollider", "size": [1, 1, 1]}]})");
    // The tile's box reaches 2 units from its centre along x and the mover's half a unit, so they
    // are well apart at x = 20 and overlap at x = 0.
    Node* tile = store.Instantiate("Prefab/Tile");
    Node* mover = store.Instantiate("Prefab/Mover");
    ASSERT_TRUE(tile && mover);
    auto* proxy = tile->GetComponent<TriggerEnterProxy>();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->col, tile->GetComponent<engine::Collider>()) << "takes its own collider";
    std::vector<std::string> calls;
    // The callback gets the other collider and the proxy's own node, in that order, and the
    // recorded text keeps both so that a swap would show.
    proxy->onTriggerEnter = [&](engine::Collider& other, Node* node) {
        calls.push_back("enter " + other.GetNode()->Name() + " " + node->Name());
    };
    proxy->onTriggerExit = [&](engine::Collider& other, Node* node) {
        calls.push_back("exit " + other.GetNode()->Name() + " " + node->Name());
    };
    Frames(2);
    mover->SetPosition({0, 0, 0});
    Frames(2);
    mover->SetPosition({20, 0, 0});
    Frames(2);
    // One enter and one exit, although the overlap lasted more than one frame: staying inside
    // reports nothing more.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Mover Tile", "exit Mover Tile"}));

    // Unset callbacks are fine.
    proxy->onTriggerEnter = nullptr;
    // This move enters the tile again, now with no enter callback set. The count stays at 2 and
    // the contact must not crash.
    mover->SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SceneComponentsTest, AnimationEventProxyHearsOnlyAnimEvent) {
    Write("Prefab/Machine.json", R"({"name": "machine", "components": [{"type": "Animator", "controller": {
      "clips": [{"name": "work", "length": 1, "loop": true, "tracks": [],
                 "events": [{"time": 0.5, "name": "AnimEvent"}, {"time": 0.7, "name": "Other"}]}],
      "states": [{"name": "Work", "clip": "work"}], "default": "Work"}},
      {"type": "AnimationEventProxy"}]})");
    Node* machine = store.Instantiate("Prefab/Machine");
    ASSERT_NE(machine, nullptr);
    int done = 0;
    auto* proxy = machine->GetComponent<AnimationEventProxy>();
    ASSERT_NE(proxy, nullptr);
    proxy->animEvent = [&done] { ++done; };
    // 181 frames are just over 3 s, so AnimEvent fires at 0.5, 1.5 and 2.5 s and the next would
    // come at 3.5 s. If the proxy also passed on Other, the count would be 6.
    Frames(60 * 3 + 1); // three loops of the clip
    EXPECT_EQ(done, 3);
}
