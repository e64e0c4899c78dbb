// The bot at play on a small screen: it taps what a finger could, and never a hidden, covered or
// disabled button.

#include "app/bot/BotRunner.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace engine;
using namespace ui_test;

namespace {

// Writes down every pointer event the frames deliver, with the frame's time.
struct PointerLog : Component {
    struct Entry {
        PointerPhase phase;
        glm::vec2 at;
        double time;
    };
    void Update() override {
        time += 1.0 / 60.0;
        for (const PointerEvent& event : Input::FrameEvents())
            entries.push_back({event.phase, event.position, time});
    }
    std::vector<Entry> entries;
    double time = 0.0;
};

// Shows a node after a while of frames.
struct ShowAfter : Component {
    void Set(Node* node, double seconds) {
        target = node;
        left = seconds;
    }
    void Update() override {
        left -= 1.0 / 60.0;
        if (left <= 0.0 && target) {
            target->SetActive(true);
            target = nullptr;
        }
    }
    Node* target = nullptr;
    double left = 0.0;
};

class BotTapsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The currency bar and the main screen's collect button, at the paths the bot reads.
        Node* top = Node::Create("TopDataWindow");
        top->AddComponent<Canvas>();
        Node* bg = AddRect(AddRect(top, "Root", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode(), "BG",
                           {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})
                       ->GetNode();
        Node* gold = AddRect(bg, "Gold", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 60}, {0, -40})->GetNode();
        AddRect(gold, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})
            ->GetNode()
            ->AddComponent<Text>()
            ->SetText("100");

        main = Node::Create("MainWindow");
        main->AddComponent<Canvas>();
        Node* root = AddRect(main, "Root", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode();
        Node* bottom = AddRect(root, "Bottom", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode();
        collect = AddImage(bottom, "BtnCollect", {200, 100}, {0, -400})->GetNode()->AddComponent<Button>();
        collect->OnClick().AddListener([this] { ++clicks; });
        Image* storeImage = AddImage(collect->GetNode(), "txtGold", {200, 100});
        storeImage->SetRaycastTarget(false);
        Node* store = storeImage->GetNode();
        store->AddComponent<Text>()->SetText("50");
    }

    int PlayAtThePortal(bool greyed) {
        Node* window = Node::Create("NewWorldWindow");
        window->AddComponent<Canvas>();
        Node* root = AddRect(window, "Root", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode();
        Node* top = AddRect(root, "TopBG", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode();
        Button* enter = AddImage(top, "btnEnter", {200, 80}, {0, 200})->GetNode()->AddComponent<Button>();
        int enters = 0;
        enter->OnClick().AddListener([&enters, window] {
            ++enters;
            window->SetActive(false); // entered: the portal's window closes
        });
        AddImage(enter->GetNode(), "unactive", {200, 80})->SetRaycastTarget(false);
        enter->GetNode()->Find("unactive")->SetActive(greyed);
        collect->GetNode()->SetActive(false);
        Play(2.0);
        return enters;
    }

    int Play(double seconds) {
        runner = std::make_unique<bot::BotRunner>(bot::BotSettings{}, [] { return true; });
        runner->Install(engine);
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame)
            engine.Frame(1.0 / 60.0);
        runner->Finish();
        return clicks;
    }

    Node* main = nullptr;
    Button* collect = nullptr;
    int clicks = 0;
    std::unique_ptr<bot::BotRunner> runner; // the last Play's, with its report
};

TEST_F(BotTapsTest, AShownFullStoreIsCollectedByATapOnItsButton) {
    EXPECT_GT(Play(2.0), 0);
}

TEST_F(BotTapsTest, AHiddenButtonIsNeverTapped) {
    collect->GetNode()->SetActive(false);
    EXPECT_EQ(Play(2.0), 0);
}

TEST_F(BotTapsTest, ADisabledButtonIsNeverTapped) {
    collect->SetInteractable(false);
    EXPECT_EQ(Play(2.0), 0);
}

TEST_F(BotTapsTest, ACoveredButtonIsNeverTapped) {
    AddImage(main, "Dimmer", {750, 1334}); // over everything, taking the taps
    EXPECT_EQ(Play(2.0), 0);
}

TEST_F(BotTapsTest, AButtonOffTheScreenIsNeverTapped) {
    collect->GetNode()->SetLocalPosition({0, -3000, 0});
    EXPECT_EQ(Play(2.0), 0);
}

// The portal's enter button, greyed while the world's factories are not complete. The cover takes
// no taps, so only the bot's reading of it keeps the finger away.
TEST_F(BotTapsTest, AButtonUnderItsGreyCoverIsNeverTapped) {
    EXPECT_EQ(PlayAtThePortal(true), 0);
    EXPECT_FALSE(runner->Report().Reached("world 2 entered"));
}

TEST_F(BotTapsTest, TheSameButtonWithoutItsCoverIsTapped) {
    EXPECT_EQ(PlayAtThePortal(false), 1);
    EXPECT_TRUE(runner->Report().Reached("world 2 entered"))
        << "the portal's enter is the next world's milestone";
}

TEST_F(BotTapsTest, MachinesThatOpenTheSameWindowAreVisitedInTurn) {
    // Two machines on the platform, stand-ins with buttons for their tap boxes; their window never
    // opens here, so each visit is one tap, ten seconds apart.
    Node* factory = Node::Create("Factory_1_1(Clone)");
    factory->AddComponent<Canvas>();
    Node* machines =
        AddRect(AddRect(AddRect(factory, "Platform", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode(),
                        "Platform_1(Clone)", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})
                    ->GetNode(),
                "machine", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})
            ->GetNode();
    int taps[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        Button* machine = AddImage(machines, std::to_string(i + 1), {120, 120}, {i * 200.0f - 100.0f, 300})
                              ->GetNode()
                              ->AddComponent<Button>();
        machine->OnClick().AddListener([&taps, i] { ++taps[i]; });
    }
    collect->GetNode()->SetActive(false);
    Play(25.0);
    EXPECT_EQ(taps[0], 2);
    EXPECT_EQ(taps[1], 1);
}

TEST_F(BotTapsTest, AGoldTreeToTheRightIsSteeredToByAStillHoldAndASidewaysDrag) {
    // The arrow to a gold tree at the right edge of the screen.
    AddImage(AddRect(main->Find("Root"), "Center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {})
                 ->GetNode(),
             "Arrow", {60, 60}, {330, 0});
    collect->GetNode()->SetActive(false);
    PointerLog* log = Node::Create("Log")->AddComponent<PointerLog>();
    Play(2.5);
    ASSERT_GE(log->entries.size(), 3u);
    const auto& down = log->entries[0];
    const auto& move = log->entries[1];
    const auto& up = log->entries[2];
    EXPECT_EQ(down.phase, PointerPhase::Down);
    EXPECT_EQ(move.phase, PointerPhase::Move);
    EXPECT_EQ(up.phase, PointerPhase::Up);
    // Held still past the half second that turns a press into steering, then dragged to the right.
    EXPECT_GE(move.time - down.time, 0.5);
    EXPECT_GT(move.at.x - down.at.x, 20.0f);
    EXPECT_FLOAT_EQ(move.at.y, down.at.y);
    EXPECT_GT(up.time, move.time);
}

TEST_F(BotTapsTest, AResearchRowIsWorthTheStepFromWhatItGivesNowToWhatItWillGive) {
    Node* window = Node::Create("UpgradeWindow");
    window->AddComponent<Canvas>();
    Node* content = AddRect(window, "Root", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode();
    for (const char* part : {"BG", "Common", "panel", "content"})
        content = AddRect(content, part, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode();
    struct Row {
        const char* name;
        const char* next;
        const char* now; // empty: nothing bought yet, no bar text
    };
    const Row rows[] = {{"Price", "Every product sells for +20% more", "+10%"},
                        {"Speed", "Machines work +12% faster", ""}};
    float y = 200;
    for (const Row& row : rows) {
        Node* bg = AddRect(AddRect(content, std::string("upgrade") + row.name, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {0.5f, 0.5f}, {600, 120}, {0, y})
                               ->GetNode(),
                           "BG", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})
                       ->GetNode();
        y -= 150;
        AddRect(bg, "txtName", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})
            ->GetNode()
            ->AddComponent<Text>()
            ->SetText(row.name);
        AddRect(bg, "txtDesc", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})
            ->GetNode()
            ->AddComponent<Text>()
            ->SetText(row.next);
        if (*row.now)
            AddRect(AddRect(bg, "fillBg", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode(), "Text", {0, 0},
                    {1, 1}, {0.5f, 0.5f}, {}, {})
                ->GetNode()
                ->AddComponent<Text>()
                ->SetText(row.now);
        Node* button = AddImage(AddRect(bg, "Btns", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode(),
                                "btnUpgrade", {150, 60}, {200, 0})
                           ->GetNode();
        button->AddComponent<Button>();
        AddRect(button, "txtCount", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})
            ->GetNode()
            ->AddComponent<Text>()
            ->SetText("50");
    }
    bot::ScreenReader reader;
    const bot::ScreenView view = reader.Look(10.0, 100.0);
    const bot::Offer* price = view.Find("research:Price");
    const bot::Offer* speed = view.Find("research:Speed");
    ASSERT_TRUE(price && speed);
    // From x1.10 to x1.20 is a ninth more; from nothing to +12% is 12 %.
    EXPECT_NEAR(price->gain, 100.0 * 10.0 / 110.0, 1e-6);
    EXPECT_NEAR(speed->gain, 12.0, 1e-6);
}

// The platform's deck opens the control room; with a button of the screen over the deck's middle
// (the flying bonus passing) a finger would press the button, so the bot leaves the deck be.
TEST_F(BotTapsTest, TheDeckIsTappedOnlyWhereNoButtonOfTheScreenLiesOverIt) {
    Node* cameraNode = Node::Create("Camera");
    cameraNode->SetTag("MainCamera");
    cameraNode->AddComponent<Camera>();
    Node* deck = Node::Create("Factory_1_1(Clone)");
    for (const char* part : {"Platform", "Platform_1(Clone)", "CarBody_2"}) {
        Node* child = Node::Create(part);
        child->SetParent(deck, false);
        deck = child;
    }
    deck->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    deck->SetLocalPosition({0, 0, 10}); // in the middle of the screen
    collect->GetNode()->SetActive(false);
    // A bonus button over the middle, counting the presses that reach it.
    Button* bonus = AddImage(main, "Bonus", {200, 200}, {0, 0})->GetNode()->AddComponent<Button>();
    int bonusTaps = 0;
    bonus->OnClick().AddListener([&bonusTaps] { ++bonusTaps; });
    Play(2.0);
    EXPECT_EQ(bonusTaps, 0) << "the press meant for the deck would land on the button";
}

TEST_F(BotTapsTest, ANewFloorShownIsAMilestoneAndItsOkIsTapped) {
    // The new-floor window shows floor 5's model: floors 2 and 5 are reached, 10 is not.
    Node* window = Node::Create("NewFloorWindow");
    window->AddComponent<Canvas>();
    Node* root = AddRect(window, "Root", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode();
    Node* models = AddRect(root, "Model", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode();
    for (int floor = 1; floor <= 10; ++floor)
        AddImage(models, "m" + std::to_string(floor), {100, 100})->GetNode()->SetActive(floor == 5);
    Button* ok = AddImage(root, "btnOK", {200, 80}, {0, -300})->GetNode()->AddComponent<Button>();
    int oks = 0;
    ok->OnClick().AddListener([&oks, window] {
        ++oks;
        window->SetActive(false);
    });
    collect->GetNode()->SetActive(false);
    // Shown a while after the start: what shows at once is what the save had.
    window->SetActive(false);
    Node::Create("Show")->AddComponent<ShowAfter>()->Set(window, 4.0);
    Play(5.0);
    EXPECT_EQ(oks, 1);
    const bot::BotReport& report = runner->Report();
    EXPECT_TRUE(report.Reached("floor 2"));
    EXPECT_TRUE(report.Reached("floor 5"));
    EXPECT_FALSE(report.Reached("floor 10"));
}

TEST_F(BotTapsTest, TheTutorialsFingerIsFollowedToWhereItsTipPoints) {
    // The drawn finger's tip is its pivot, high in the picture; its middle is 44 units lower.
    Node* root = main->Find("Root");
    Button* target = AddImage(root, "Target", {30, 30}, {100, 200})->GetNode()->AddComponent<Button>();
    int targetClicks = 0;
    target->OnClick().AddListener([&targetClicks] { ++targetClicks; });
    Node* finger =
        AddRect(root, "Finger", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.3f, 0.9f}, {110, 110}, {100, 200})->GetNode();
    finger->AddComponent<Image>()->SetRaycastTarget(false);
    Play(1.0);
    EXPECT_GT(targetClicks, 0);
}

} // namespace
