// The runner against small scenes: a button that counts clicks, a pad that records the pointer, a
// box in front of a camera; everything reached through the input layer as a mouse would.

#include "app/script/ScriptRunner.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TapDetector.h"
#include "engine/physics/TriggerListener.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenQuery.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;
using script::ScriptRunner;

namespace {

// Plays short scripts against a hand-built scene inside one process, with no window, and checks
// what the scene received and what the runner reported. The fixture's SetUp builds the scene and
// registers a frame hook that ticks the current ScriptRunner; Run then parses a script and steps
// the engine until the runner's stop hook fires or the frame limit is reached. Commands become
// pointer and back input, which reaches the button, pad and box through their usual listeners, and
// these record counts, times and positions for the tests. One frame is 1/60 s of game time, so
// durations turn into exact frame counts.
constexpr double STEP = 1.0 / 60.0;

// Feeds the frame's presses to a tap detector, as the game's camera control does.
struct SceneTaps : Component {
    TapDetector detector;
    void Update() override {
        Camera* camera = Camera::Main();
        if (!camera)
            return;
        // Events are taken in order, so a press and a release that arrive in the same frame both
        // reach the detector.
        for (const PointerEvent& e : Input::FrameEvents()) {
            if (e.phase == PointerPhase::Down)
                detector.PointerDown(*camera, e.position);
            else if (e.phase == PointerPhase::Up)
                detector.PointerUp(*camera, e.position);
        }
    }
};

// Sits on the same node as the collider and counts the taps the detector delivers to it.
struct Tapped : Component, TapListener {
    int count = 0;
    void OnTap(Collider&) override { ++count; }
};

struct BackCounter : Component {
    int count = 0;
    // Sums over frames instead of keeping the last value, so a press reported in two frames would
    // show up as two.
    void Update() override { count += Input::BackPresses(); }
};

// The scene, the counters and the game clock live for one test, but a test may call Run several
// times. Counts then carry over from one script to the next, and the test has to set stopped back
// to false before each further Run.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(750, 1334); // one canvas unit is one pixel
        Node* canvasNode = Node::Create("Canvas");
        canvasNode->AddComponent<Canvas>();

        button = AddRect(canvasNode, "Btn", {200, 100}, {0, 300})->AddComponent<Button>();
        button->GetNode()->AddComponent<Image>();
        button->OnClick().AddListener([this] {
            ++clicks;
            // Gives a click a visible effect, which the waitfor and expect-active scripts can look
            // for.
            hidden->SetActive(true);
        });
        Node* label = AddRect(button->GetNode(), "Label", {200, 100}, {});
        label->AddComponent<Text>()->SetText("Buy");

        hidden = AddRect(canvasNode, "Hidden", {50, 50}, {0, -400});
        hidden->SetActive(false);

        // Centred at (375, 567) in y-up points, Pad spans 417 to 717 in height, well below Btn,
        // which spans 917 to 1017.
        pad = AddRect(canvasNode, "Pad", {300, 300}, {0, -100})->AddComponent<EventTrigger>();
        pad->GetNode()->AddComponent<Image>();
        pad->onPointerDown.AddListener([this](const PointerEventData& e) {
            // Times are taken inside the callbacks, so a press is measured as the UI receives it,
            // not as the script asked for it.
            downAt = Time::UnscaledTime();
            downPos = e.position;
        });
        pad->onDrag.AddListener([this](const PointerEventData&) { ++drags; });
        pad->onPointerUp.AddListener([this](const PointerEventData& e) {
            upAt = Time::UnscaledTime();
            upPos = e.position;
        });

        Node* cameraNode = Node::Create("Camera");
        cameraNode->SetTag("MainCamera");
        cameraNode->AddComponent<Camera>();
        Node* box = Node::Create("Box");
        box->SetLocalPosition({0, 0, 10});
        box->AddComponent<BoxCollider>();
        tapped = box->AddComponent<Tapped>();
        Node::Create("SceneTaps")->AddComponent<SceneTaps>();
        back = Node::Create("BackCounter")->AddComponent<BackCounter>();

        // As in the game: the script's hook first, then the host's input and UI hooks.
        engine.AddFrameStartHook([this] {
            // The hook is registered before any script exists, so the runner may still be empty.
            // Because it looks the runner up each frame, a later Run needs no new hook.
            if (runner)
                runner->Tick();
        });
        Input::Install(engine);
        EventSystem::Install(engine);
    }

    // Positions are offsets from the middle of the parent, with y up: {0, -100} on the 750 x 1334
    // canvas puts the centre at (375, 567).
    static Node* AddRect(Node* parent, const std::string& name, glm::vec2 size, glm::vec2 position) {
        Node* node = Node::Create(name, parent);
        auto* rt = node->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return node;
    }

    // Plays the source to its end, or for maxFrames frames. If stopped is still true from an
    // earlier script, no frame is played at all. The returned reference points into the fixture's
    // runner, which the next Run replaces.
    ScriptRunner& Run(const std::string& source, int maxFrames = 2000) {
        script::RunnerHooks hooks;
        hooks.save = [this] { ++saves; };
        hooks.stop = [this] { stopped = true; };
        hooks.ready = [this] { return booted; };
        // Copied at this point, so a test has to set its capture function before calling Run; left
        // empty, it stands for a run without capture.
        hooks.screenshot = screenshot;
        runner.emplace("test.txt", script::ParseScript(source), std::move(hooks));
        // The frame in which the stop hook fires is counted too, which is why a half-second
        // timeout ends with frames at 31.
        for (frames = 0; frames < maxFrames && !stopped; ++frames)
            engine.Frame(STEP);
        // The limit was reached first: tell the runner, so that it fails on the command it was
        // still busy with.
        if (!stopped)
            runner->RunEnded();
        return *runner;
    }

    // Declared before the runner, so it is destroyed after it.
    Engine engine;
    Button* button = nullptr;
    Node* hidden = nullptr;
    EventTrigger* pad = nullptr;
    Tapped* tapped = nullptr;
    BackCounter* back = nullptr;
    int clicks = 0, drags = 0, saves = 0, frames = 0;
    // Game time does not go below zero, so -1 marks a press or release that never came.
    double downAt = -1, upAt = -1;
    glm::vec2 downPos{-1}, upPos{-1};
    bool stopped = false;
    // Answers the runner's ready hook; a test sets it to false to keep the game looking unbooted.
    bool booted = true;
    std::function<bool(const std::string&)> screenshot;
    std::optional<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, TapClicksTheButtonThroughTheInputLayerOncePerTap) {
    const auto& r = Run("tap Canvas/Btn\ntap Canvas/Btn/Label\n");
    EXPECT_TRUE(r.Finished());
    EXPECT_EQ(r.ExitCode(), 0) << r.Message();
    EXPECT_EQ(clicks, 2); // the label's tap bubbles to its button, as a finger's would
    EXPECT_TRUE(stopped);

    // A disabled button is tapped like any other place, and does nothing.
    button->SetInteractable(false);
    EXPECT_FALSE(ScreenQuery::IsInteractable(*button->GetNode()));
    // Without this reset the loop in Run would end before its first frame.
    stopped = false;
    Run("tap Canvas/Btn");
    EXPECT_EQ(runner->ExitCode(), 0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScriptRunnerTest, TapatCountsFromTheTopLeftAndMustBeOnTheScreen) {
    // The button's centre is 300 above the middle of a 1334-pixel screen: 367 from the top.
    Run("tapat 375 367\ntapat 375 1000");
    EXPECT_EQ(runner->ExitCode(), 0) << runner->Message();
    // The second tap lands 1334 - 1000 = 334 above the bottom edge, below Pad's lower edge at 417
    // and above Hidden, so only the first one clicks.
    EXPECT_EQ(clicks, 1);

    stopped = false;
    // Only x is out of range here: 800 is past the width of 750, while 10 is a valid height.
    Run("tapat 800 10");
    EXPECT_EQ(runner->Message(), "test.txt:1: tapat 800 10 is outside the 750 x 1334 screen");
}

TEST_F(ScriptRunnerTest, HoldKeepsThePointerDownForTheGameTimeGiven) {
    Run("hold Canvas/Pad 0.5");
    ASSERT_EQ(runner->ExitCode(), 0) << runner->Message();
    // Half a second is 30 steps; a tolerance of half a step rejects a release that comes even one
    // frame early or late.
    EXPECT_NEAR(upAt - downAt, 0.5, STEP / 2);
    EXPECT_EQ(downPos, glm::vec2(375, 567));
    EXPECT_EQ(upPos, downPos);
    // A pointer that is held still must not be reported as dragging.
    EXPECT_EQ(drags, 0);
}

TEST_F(ScriptRunnerTest, DragMovesTheHeldPointerByTheOffsetWithYDown) {
    Run("drag Canvas/Pad 100 50 0.25");
    ASSERT_EQ(runner->ExitCode(), 0) << runner->Message();
    EXPECT_EQ(downPos, glm::vec2(375, 567));
    EXPECT_EQ(upPos, glm::vec2(475, 517)); // 50 down the screen is 50 less in y-up points
    EXPECT_NEAR(upAt - downAt, 0.25, STEP / 2);
    // A quarter of a second holds 15 steps, so ten leaves room for steps that bring no drag event.
    EXPECT_GE(drags, 10); // moved a little every frame, not in one jump
}

TEST_F(ScriptRunnerTest, TapOnASceneNodeHitsItsColliderAsTheCameraSeesIt) {
    // The box is straight ahead of the camera, so its centre falls on the middle of the screen,
    // (375, 667). Pad covers that point as well, but SceneTaps reads the raw input events, so the
    // tap still reaches the collider.
    Run("tap Box");
    ASSERT_EQ(runner->ExitCode(), 0) << runner->Message();
    EXPECT_EQ(tapped->count, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptRunnerTest, ExpectationsPassOrStopTheRunWithTheLineAndWhatWasSeen) {
    struct Case {
        const char* source;
        const char* message; // empty: passes
    };
    const Case cases[] = {
        {"expect Canvas/Btn Buy", ""},
        {"expect Canvas/Btn/Label Buy", ""},
        {"expect Canvas/Btn Sell", "test.txt:1: expected 'Sell' under Canvas/Btn, it shows 'Buy'"},
        {"expect Canvas/Pad Buy", "test.txt:1: expected 'Buy' under Canvas/Pad, which shows no text"},
        {"expect Canvas/Hidden x", "test.txt:1: expected 'x' under Canvas/Hidden, which is not active"},
        {"expect-active Canvas/Btn true\nexpect-active Canvas/Hidden false", ""},
        {"wait 0\nexpect-active Canvas/Hidden true",
         "test.txt:2: Canvas/Hidden is not active, expected active"},
        {"expect-active Canvas/Btn false", "test.txt:1: Canvas/Btn is active, expected not active"},
        {"tap Canvas/Btn\nexpect-active Canvas/Hidden true", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // The cases share one scene, and a case that taps the button leaves Hidden active for the
        // next one.
        hidden->SetActive(false);
        stopped = false;
        Run(c.source);
        EXPECT_EQ(runner->Message(), c.message);
        // An expected message also means an expected exit code of 1; an empty one means 0.
        EXPECT_EQ(runner->ExitCode(), *c.message ? 1 : 0);
        EXPECT_TRUE(stopped);
    }
}

TEST_F(ScriptRunnerTest, AMissingNodeNamesTheDeepestSegmentFoundAndItsChildren) {
    Run("wait 0.1\ntap Canvas/Btn/Lable");
    EXPECT_EQ(
        runner->Message(),
        "test.txt:2: unknown node Canvas/Btn/Lable: no node 'Lable' under Canvas/Btn (children: Label)");
    stopped = false;
    // When the very first segment is missing there is no parent to name, so the message lists the
    // scene's root nodes instead.
    Run("expect Nowhere/Btn Buy");
    EXPECT_EQ(runner->Message(), "test.txt:1: unknown node Nowhere/Btn: no node 'Nowhere' at the scene root "
                                 "(children: Canvas, Camera, Box, SceneTaps, BackCounter)");
}

TEST_F(ScriptRunnerTest, WaitforEndsWhenTheNodeTurnsActiveOrTimesOutInGameTime) {
    // The save after the wait shows that the script went on once the click had activated Hidden.
    Run("tap Canvas/Btn\nwaitfor Canvas/Hidden 1\nsave");
    EXPECT_EQ(runner->ExitCode(), 0) << runner->Message();
    EXPECT_EQ(saves, 1);

    stopped = false;
    Run("waitfor Canvas/Never 0.5\nsave");
    EXPECT_EQ(runner->Message(),
              "test.txt:1: timed out after 0.5 s waiting for Canvas/Never to be active (no "
              "node 'Never' under Canvas (children: Btn, Hidden, Pad))");
    EXPECT_EQ(frames, 31); // half a second of 60 Hz frames after the start, and no more
    EXPECT_EQ(saves, 1);

    hidden->SetActive(false);
    stopped = false;
    // With no time given the limit is 10 s, which is about 600 frames and so fits within Run's
    // default of 2000.
    Run("waitfor Canvas/Hidden\n");
    EXPECT_EQ(runner->Message(),
              "test.txt:1: timed out after 10 s waiting for Canvas/Hidden to be active (it "
              "exists but is not active)");
}

TEST_F(ScriptRunnerTest, WaitCountsGameTimeNotFrames) {
    Run("wait 1");
    EXPECT_EQ(frames, 61); // the start frame and sixty steps
    // The start frame advances the clock as well, so a wait of one second leaves 61 steps on it,
    // not 60.
    EXPECT_NEAR(Time::UnscaledTime(), 61 * STEP, 1e-9);
}

TEST_F(ScriptRunnerTest, QuitEndsTheRunAtOnceAndAFinishedScriptExitsZero) {
    // Either command after quit would show if it ran: the save would raise the count to 2, and the
    // tap would fail on an unknown node.
    Run("save\nquit\nsave\ntap Nowhere");
    EXPECT_TRUE(runner->QuitCalled());
    EXPECT_EQ(runner->ExitCode(), 0) << runner->Message();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(stopped);

    // A run that ends first (a frame limit, a closed window) fails on the line it was at.
    stopped = false;
    Run("save\nwait 100", 10);
    EXPECT_EQ(runner->ExitCode(), 1);
    EXPECT_EQ(
        runner->Message(),
        "test.txt:2: the run ended (frame or time limit, or the window closed) before this command finished");
}

TEST_F(ScriptRunnerTest, NothingRunsBeforeTheBootIsDone) {
    booted = false;
    Run("save", 5);
    EXPECT_EQ(saves, 0);
    // A run that ends before the boot gets its own message, different from that of a command cut
    // short.
    EXPECT_EQ(runner->Message(), "test.txt:1: the run ended before the game finished booting");
}

TEST_F(ScriptRunnerTest, BackReachesTheInputLayerOnce) {
    Run("back\nback");
    EXPECT_EQ(runner->ExitCode(), 0);
    EXPECT_EQ(back->count, 2);
}

TEST_F(ScriptRunnerTest, ABadScriptRunsNothing) {
    Run("save\nwait soon");
    EXPECT_EQ(runner->Message(), "test.txt:2: wait 'soon' is not a number");
    EXPECT_EQ(saves, 0);
}

TEST_F(ScriptRunnerTest, ScreenshotsWaitForTheCaptureAndItsFailureStopsTheRun) {
    // Headless (no capture): noted and skipped.
    Run("screenshot a.png\nsave");
    EXPECT_EQ(runner->ExitCode(), 0);
    EXPECT_EQ(saves, 1);

    std::string asked;
    // Returning true accepts the request; the outcome is reported separately through
    // ScreenshotWritten. Here that happens inside the call itself, so the runner must cope with a
    // result that arrives before the hook has returned.
    screenshot = [&](const std::string& file) {
        asked = file;
        runner->ScreenshotWritten(file == "good.png");
        return true;
    };
    stopped = false;
    Run("screenshot good.png\nscreenshot bad.png\nsave");
    // The name of the second file shows that the first capture succeeded and let the script move
    // on.
    EXPECT_EQ(asked, "bad.png");
    EXPECT_EQ(runner->Message(), "test.txt:2: screenshot bad.png could not be written");
    // Still the one save from the first script, as the failed capture stopped this one before its
    // own.
    EXPECT_EQ(saves, 1);
}

TEST_F(ScriptRunnerTest, WindowPathsStartAtTheOpenWindowsRoot) {
    Node* windowRoot = Node::Create("Win_Shop");
    windowRoot->SetParent(button->GetNode()->Parent(), false);
    windowRoot->AddComponent<RectTransform>()->SetSizeDelta({750, 1334});
    AddRect(windowRoot, "Root", {10, 10}, {0, 0});
    // Maps a window type to its root node, so a script can write ShopWindow although the node is
    // named Win_Shop.
    ScreenQuery::SetWindowRootFinder(
        [windowRoot](std::string_view type) { return type == "ShopWindow" ? windowRoot : nullptr; });
    // Both paths lead to the same node, once through the finder and once through the scene tree.
    Run("expect-active ShopWindow/Root true\nexpect-active Canvas/Win_Shop/Root true");
    EXPECT_EQ(runner->ExitCode(), 0) << runner->Message();
    stopped = false;
    Run("tap ShopWindow/Rooot");
    EXPECT_EQ(runner->Message(),
              "test.txt:1: unknown node ShopWindow/Rooot: no node 'Rooot' under ShopWindow (children: Root)");
    // The finder is shared by the whole process and holds a pointer into this test's scene, so it
    // must not outlive the test.
    ScreenQuery::SetWindowRootFinder(nullptr);
}

// A window built from a template, as the window framework builds them, with a tap counter.
const char* COUNTER_WINDOW = R"({
  "name": "Win_Counter",
  "components": [{"type": "Canvas", "sortingOrder": 5}],
  "children": [{"name": "Root", "rect": {"stretch": true}, "children": [
    {"name": "BtnAdd", "rect": {"anchor": [0.5, 0.5], "size": [240, 120], "anchoredPosition": [0, -200]},
     "components": [{"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Label", "rect": {"stretch": true},
                   "components": [{"type": "Text", "text": "Taps: 0"}]}]},
    {"name": "Done", "active": false, "rect": {"size": [10, 10]}}]}]
})";

TEST_F(ScriptRunnerTest, PlaysAWindowBuiltFromATemplate) {
    std::string error;
    const auto source = ParseTemplate("ui/Win_Counter.json", COUNTER_WINDOW, error);
    ASSERT_NE(source, nullptr) << error;
    ComponentRegistry registry;
    // The template names its components by type, so the types have to be registered before
    // anything is instantiated.
    RegisterEngineComponents(registry);
    TemplateStore templates(registry);
    Node* window = templates.Instantiate(*source, nullptr, &error);
    ASSERT_NE(window, nullptr) << error;
    Node* add = window->Find("Root/BtnAdd");
    ASSERT_NE(add, nullptr);
    auto* addButton = add->GetComponent<Button>();
    ASSERT_NE(addButton, nullptr);
    int taps = 0;
    // The listener holds references to local variables, so scripts that click this button must be
    // played within this test.
    addButton->OnClick().AddListener([&] {
        ++taps;
        window->Find("Root/BtnAdd/Label")->GetComponent<Text>()->SetText("Taps: " + std::to_string(taps));
        // The third click activates Done, which is what the waitfor in the script is waiting for.
        window->Find("Root/Done")->SetActive(taps >= 3);
    });
    ScreenQuery::SetWindowRootFinder(
        [window](std::string_view type) { return type == "CounterWindow" ? window : nullptr; });

    Run("expect CounterWindow/Root/BtnAdd Taps: 0\n"
        "tap CounterWindow/Root/BtnAdd\n"
        "expect CounterWindow/Root/BtnAdd/Label Taps: 1\n"
        "expect-active CounterWindow/Root/Done false\n"
        "tap CounterWindow/Root/BtnAdd\n"
        "hold CounterWindow/Root/BtnAdd 0.3\n" // a long press still clicks once on release
        "waitfor CounterWindow/Root/Done 1\n"
        "expect CounterWindow/Root/BtnAdd Taps: 3\n"
        "tap Canvas/Btn\n"); // the window's canvas sorts in front, but not over this spot
    EXPECT_EQ(runner->ExitCode(), 0) << runner->Message();
    // Two taps and one hold make three clicks; the last tap of the script goes to Canvas/Btn and
    // is counted in clicks.
    EXPECT_EQ(taps, 3);
    EXPECT_EQ(clicks, 1);

    // The window covers the whole screen with its button's spot only: a tap on what is beneath
    // that spot reaches the window, as a finger would.
    window->Find("Root/BtnAdd")->SetLocalPosition({0, 300, 0});
    stopped = false;
    Run("tap Canvas/Btn\nexpect CounterWindow/Root/BtnAdd Taps: 4");
    EXPECT_EQ(runner->ExitCode(), 0) << runner->Message();
    EXPECT_EQ(clicks, 1);
    ScreenQuery::SetWindowRootFinder(nullptr);
}

TEST_F(ScriptRunnerTest, InactiveOrOffScreenNodesCannotBeTapped) {
    Run("tap Canvas/Hidden");
    EXPECT_EQ(runner->Message(), "test.txt:1: Canvas/Hidden is not active");
    button->GetNode()->SetLocalPosition({0, 2000, 0});
    stopped = false;
    Run("tap Canvas/Btn");
    // The centre is 667 + 2000 = 2667 in y-up points; counted from the top, as scripts do, that is
    // 1334 - 2667 = -1333.
    EXPECT_EQ(runner->Message(), "test.txt:1: Canvas/Btn is off the screen, its centre at (375.0, -1333.0)");
    stopped = false;
    Run("tap SceneTaps");
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(runner->Message().rfind("test.txt:1: SceneTaps has no place on the screen", 0), 0u);
    EXPECT_EQ(clicks, 0);
}

} // namespace
