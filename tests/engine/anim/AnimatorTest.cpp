/*
 * Drives an Animator over a small node tree with a hand-written controller and checks its states,
 * clip events, keyframed properties, resets and clocks. The fixture parses the controller and
 * attaches it to the root. A test then sets parameters, lets time pass through whole engine frames
 * or the animator's own Step, and reads back the state, the nodes or the recorded events. The last
 * two tests work without the fixture: one feeds broken controllers to the parser, the other builds
 * an animator from template files on disk.
 */
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/time/Time.h"
#include "engine/tween/IColorTarget.h"
#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// A machine: idle until "Work", a 2-second work clip with an event at its end, back to idle.
const char* MACHINE = R"({
  "parameters": [{"name": "Work", "type": "bool"}, {"name": "IsGold", "type": "bool"},
                 {"name": "Heat", "type": "float", "default": 0.5}, {"name": "Close", "type": "trigger"}],
  "clips": [
    {"name": "idle", "length": 1, "loop": true,
     "tracks": [{"path": "arm", "property": "position", "keys": [[0, [0, 0, 0]]]}]},
    {"name": "work", "length": 2,
     "tracks": [{"path": "arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]], [2, [0, 0, 0]]]},
                {"path": "arm/saw", "property": "rotation", "keys": [[0, [0, 0, 0]], [2, [0, 0, 90]]]},
                {"path": "lid", "property": "active", "keys": [[0, false], [0.5, true], [1.5, false]]},
                {"path": "glow", "property": "alpha", "keys": [[0, 0], [2, 1]]},
                {"path": "", "property": "scale", "keys": [[0, 1], [2, 2]]}],
     "events": [{"time": 0.5, "name": "Half"}, {"time": 2, "name": "AnimEvent"}]},
    {"name": "close", "length": 0.5}
  ],
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Work", "clip": "work"},
             {"name": "Hot", "clip": "idle"}, {"name": "Close", "clip": "close"}],
  "default": "Idle",
  "transitions": [
    {"from": "Idle", "to": "Work", "conditions": [{"param": "Work"}]},
    {"from": "Work", "to": "Idle", "exitTime": 1, "conditions": [{"param": "Work", "op": "false"}]},
    {"from": "Idle", "to": "Hot", "conditions": [{"param": "Heat", "op": ">", "value": 0.9}]},
    {"from": "any", "to": "Close", "conditions": [{"param": "Close"}]}
  ]
})";

// The "glow" alpha track writes through IColorTarget, so this bare component can stand where a
// drawn graphic would and let a test read the result from color.a.
struct Glow : Component, IColorTarget {
    glm::vec4 color{1.0f};
    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& rgba) override { color = rgba; }
};

// Sits on the animator's node and collects event names, which shows delivery to components without
// a handler set through SetEventHandler.
struct Receiver : Component, IAnimEventReceiver {
    std::vector<std::string> names;
    void OnAnimEvent(std::string_view name) override { names.emplace_back(name); }
};

// The node names must match the track paths in MACHINE: "arm/saw" is found as a child of "arm",
// and the empty path is the machine node itself.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        machine = Node::Create("machine");
        arm = Node::Create("arm", machine);
        saw = Node::Create("saw", arm);
        lid = Node::Create("lid", machine);
        glow = Node::Create("glow", machine)->AddComponent<Glow>();
        std::string error;
        data = ParseAnimController(nlohmann::json::parse(MACHINE), error);
        // An ASSERT cannot be used in a constructor, because it returns a value on failure, so a
        // parse error is only recorded here and the set-up goes on.
        EXPECT_TRUE(data) << error;
        animator = machine->AddComponent<Animator>();
        animator->SetController(data);
        // The name is copied into a string because a string_view does not own its characters, and
        // the game time is stored with it so that tests can check when the event came.
        animator->SetEventHandler([this](std::string_view name) {
            events.push_back({std::string(name), static_cast<float>(Time::GameTime())});
        });
    }
    // The default step of 0.125 s is a power of two, so sums of frames carry no rounding: 4 frames
    // are exactly 0.5 s and 16 are exactly 2 s, the times of the two work events.
    void Frames(int count, double dt = 0.125) {
        for (int i = 0; i < count; ++i)
            engine.Frame(dt);
    }
    struct Fired {
        std::string name;
        float at;
    };

    // Declared first so that the engine exists before the constructor body creates nodes and is
    // destroyed after the other members. The raw pointers below are not deleted by the fixture.
    Engine engine;
    Node *machine, *arm, *saw, *lid;
    Glow* glow;
    std::shared_ptr<const AnimControllerData> data;
    Animator* animator;
    std::vector<Fired> events;
};

} // namespace

TEST_F(AnimatorTest, TransitionsFollowTheParameters) {
    Frames(2);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetBool("Work", true);
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Work");
    // 21 frames in the state make 2.625 s against a clip of 2 s. The exit transition also wants
    // Work to be false, so the state stays and its normalized time stops at 1 instead of reaching
    // 1.3125.
    Frames(20); // the work clip has ended but "Work" still holds it there
    EXPECT_EQ(animator->CurrentState(), "Work");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);
    animator->SetBool("Work", false);
    // Exit time 1 was reached long ago, so clearing the parameter is enough for the next frame to
    // leave.
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");

    // Pins the ">" of the Idle to Hot transition as strict: a value equal to the threshold does
    // not pass.
    animator->SetFloat("Heat", 0.9f); // not above 0.9
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetFloat("Heat", 0.95f);
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Hot");
}

TEST_F(AnimatorTest, TriggersFireOnceFromAnyState) {
    animator->SetTrigger("Close");
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Close");
    Frames(1); // used up: no second entry (which would restart the clip)
    // Two frames of 0.125 s give 0.25. Had the trigger survived the first frame, the "any"
    // transition would have entered Close again and the time would read 0.125.
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.25f);
}

TEST_F(AnimatorTest, EventsArriveAtTheirClipTimes) {
    animator->SetBool("Work", true);
    // 24 frames are 3 s, one more than the clip lasts, so the count of two also shows that a clip
    // held at its end does not send its last event again.
    Frames(24);
    ASSERT_EQ(events.size(), 2u);
    // The transition is taken at the start of frame 1, which then plays the work clip's first
    // 0.125 s: clip time and game time coincide.
    EXPECT_EQ(events[0].name, "Half");
    EXPECT_FLOAT_EQ(events[0].at, 0.5f);
    EXPECT_EQ(events[1].name, "AnimEvent");
    EXPECT_FLOAT_EQ(events[1].at, 2.0f);
}

TEST_F(AnimatorTest, SpeedTwoHalvesTheTimeToEachEvent) {
    animator->SetSpeed(2.0f);
    animator->SetBool("Work", true);
    Frames(24);
    ASSERT_EQ(events.size(), 2u);
    // At speed 2 each frame plays 0.25 s of the clip, so the event at 0.5 falls in frame 2 (0.25 s
    // of game time) and the one at 2 in frame 8 (1 s).
    EXPECT_FLOAT_EQ(events[0].at, 0.25f);
    EXPECT_FLOAT_EQ(events[1].at, 1.0f);
}

TEST_F(AnimatorTest, LoopingClipsRepeatTheirEventsEveryPass) {
    // The shared controller data is const, so the test changes a copy. Index 1 is the work clip,
    // which does not loop in MACHINE.
    auto looped = std::make_shared<AnimControllerData>(*data);
    looped->clips[1].loop = true;
    animator->SetController(looped);
    animator->Play("Work");
    animator->Step(4.75f); // one long step over two and a bit passes
    std::vector<std::string> names;
    for (const Fired& f : events)
        names.push_back(f.name);
    // Half falls at 0.5, 2.5 and 4.5 and AnimEvent at 2 and 4, all within 4.75 s. One step must
    // therefore send every event it crosses, in time order, and not just those of the last pass.
    EXPECT_EQ(names, (std::vector<std::string>{"Half", "AnimEvent", "Half", "AnimEvent", "Half"}));
}

TEST_F(AnimatorTest, KeyframesDriveTheChildren) {
    animator->Play("Work");
    animator->Step(0.25f);
    EXPECT_NEAR(arm->LocalPosition().y, 0.5f, 1e-5f);
    // Active keys switch and do not blend: the lid is off from 0, on from 0.5 and off again from
    // 1.5.
    EXPECT_FALSE(lid->ActiveSelf());
    animator->Step(0.5f); // 0.75
    EXPECT_NEAR(arm->LocalPosition().y, 1.5f, 1e-5f);
    // Values between keys are linear. At 0.75 s the saw has turned 90 × 0.75 / 2 = 33.75 degrees,
    // the alpha is 0.75 / 2 = 0.375 and the scale is 1 + 0.375.
    EXPECT_NEAR(saw->LocalEulerAngles().z, 33.75f, 1e-3f);
    EXPECT_TRUE(lid->ActiveSelf());
    EXPECT_NEAR(glow->color.a, 0.375f, 1e-5f);
    EXPECT_NEAR(machine->LocalScale().x, 1.375f, 1e-5f);
    animator->Step(1.0f); // 1.75
    EXPECT_FALSE(lid->ActiveSelf());
    // This step overshoots the 2 s clip by 4.75 s. The final key values must hold exactly, with no
    // extrapolation and no wrap to the start.
    animator->Step(5.0f); // held at the end
    EXPECT_EQ(arm->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(glow->color.a, 1.0f);
}

TEST_F(AnimatorTest, StoppingAtTheEventAndResettingToTheStart) {
    // The machine stops its animation when the products are done, and later resets and re-enables it.
    animator->SetEventHandler([this](std::string_view name) {
        events.push_back({std::string(name), 0.0f});
        // Disables the animator from inside its own event callback, so the update that is sending
        // the event has to cope with being switched off halfway.
        if (name == "Half")
            animator->SetEnabled(false);
    });
    animator->SetBool("Work", true);
    Frames(8);
    ASSERT_EQ(events.size(), 1u);
    const glm::vec3 stopped = arm->LocalPosition();
    // Left running, the animator would reach 2 s in these frames and send AnimEvent, so an
    // unchanged count proves that it really stopped.
    Frames(8);
    EXPECT_EQ(arm->LocalPosition(), stopped);
    EXPECT_EQ(events.size(), 1u);

    // Work is cleared before the reset because the reset is not asked to restore defaults. With
    // Work still true, the first frame after enabling would go straight back to the work state.
    animator->SetBool("Work", false);
    animator->ResetToStart();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(animator->StateTime(), 0.0f);
    // The arm is back at its start before any frame has run and while the animator is still
    // disabled, so the reset itself applies the idle pose.
    EXPECT_EQ(arm->LocalPosition(), glm::vec3(0.0f));
    animator->SetEnabled(true);
    Frames(4);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.5f);
}

TEST_F(AnimatorTest, ResetCanRestoreParameterDefaults) {
    animator->SetBool("Work", true);
    animator->SetFloat("Heat", 3.0f);
    animator->ResetToStart(true);
    // Work declares no default and comes back as false, while Heat returns to its declared 0.5 and
    // not to zero.
    EXPECT_FALSE(animator->GetBool("Work"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Heat"), 0.5f);
}

TEST_F(AnimatorTest, RealTimePlaybackIgnoresTheTimeScale) {
    Time::SetTimeScale(0.0f);
    animator->SetBool("Work", true);
    Frames(4);
    // With the time scale at 0, frames add no game time, so the state's clock stands still until
    // the animator is switched to real time. The next four frames then count in full: 4 × 0.125 =
    // 0.5.
    EXPECT_EQ(animator->StateTime(), 0.0f);
    animator->SetRealTime(true);
    Frames(4);
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.5f);
}

TEST_F(AnimatorTest, UnknownParametersWarnOnceAndChangeNothing) {
    LogCapture log;
    animator->SetBool("Wrok", true);
    animator->SetBool("Wrok", true);
    // Work exists but is a bool. Setting it as a float gives the same warning as an unknown name,
    // and the Idle state checked below shows that the 1.0 was not taken as true.
    animator->SetFloat("Work", 1.0f); // wrong kind
    EXPECT_EQ(log.Count(LogLevel::Warning, "no parameter 'Wrok'"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no parameter 'Work'"), 1u);
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST(AnimControllerParse, BadDataNamesThePlace) {
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"states": [{"name": "A", "clip": "nope"}]})", "states[0]: unknown clip 'nope'"},
        {R"({"clips": [{"name": "c", "tracks": [{"path": "x", "property": "colour", "keys": [[0, 1]]}]}],
             "states": [{"name": "A"}]})",
         "clips[0].tracks[0]: unknown property 'colour'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"param": "Go"}]}]})",
         "transitions[0].conditions[0]: unknown parameter 'Go'"},
        {R"({"parameters": [{"name": "Speed", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"to": "A", "conditions": [{"param": "Speed"}]}]})",
         "transitions[0].conditions[0]: a number takes op"},
        {R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 2, "name": "late"}]}], "states": [{"name": "A"}]})",
         "clips[0].events[0]: the event time must lie within the clip"},
        {R"({"states": []})", "controller: at least one state is needed"},
    };
    // Each case must yield no controller at all, plus a message that leads to the faulty element
    // by its index, such as "clips[0].tracks[0]".
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ParseAnimController(nlohmann::json::parse(c.json), error), nullptr) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(AnimatorTemplate, ATemplateCarriesItsControllerAndEventsReachReceivers) {
    testing_support::TempDir dir;
    Paths::SetAssetsDir(dir.Path());
    std::filesystem::create_directories(dir.Path() / "Prefab");
    std::filesystem::create_directories(dir.Path() / "Anim");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the store reads it.
    std::ofstream(dir.Path() / "Anim/Pop.json") << R"({"clips": [{"name": "pop", "length": 1,
        "tracks": [{"path": "txt", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}],
        "events": [{"time": 1, "name": "AnimEvent"}]}], "states": [{"name": "Pop", "clip": "pop"}]})";
    std::ofstream(dir.Path() / "Prefab/coinCount.json") << R"({"name": "coinCount",
        "components": [{"type": "Receiver"}, {"type": "Animator", "controller": "Anim/Pop.json", "speed": 2}],
        "children": [{"name": "txt"}]})";
    std::ofstream(dir.Path() / "Prefab/Bad.json") << R"({"name": "Bad",
        "components": [{"type": "Animator", "controller": {"states": [{"name": "A", "clip": "x"}]}}]})";

    Engine engine;
    LogCapture building;
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    // Receiver is a type of this test, so it has to be registered by name before a template that
    // mentions it is instantiated.
    registry.RegisterType<Receiver>("Receiver");
    TemplateStore store(registry);
    Node* pop = store.Instantiate("Prefab/coinCount");
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(building.Contains(LogLevel::Warning, "missing child")); // looked up once the tree stood
    auto* animator = pop->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Speed(), 2.0f);
    for (int i = 0; i < 5; ++i)
        engine.Frame(0.125);
    // Added while instantiating, so the first update is the first frame: 5 × 0.125 × 2 = 1.25 > 1.
    EXPECT_EQ(pop->Find("txt")->LocalPosition(), glm::vec3(0, 1, 0));
    auto* receiver = pop->GetComponent<Receiver>();
    ASSERT_NE(receiver, nullptr);
    // Each frame plays 0.25 s of the clip, so its end comes in frame 4. The fifth frame must not
    // send the event again.
    EXPECT_EQ(receiver->names, std::vector<std::string>{"AnimEvent"});

    LogCapture log;
    EXPECT_EQ(store.Instantiate("Prefab/Bad"), nullptr);
    // This controller is written inline instead of named by path, and the parser's own message
    // arrives behind the file, node and component that hold it.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Prefab/Bad.json: Bad: component 'Animator': states[0]: unknown clip 'x'"));
}
