// The window framework over small fixture windows: loading, groups, masks, animations on real
// time, the close-catcher and the back key.

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "support/TestSupport.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using engine::LogLevel;
using engine::Node;

namespace {

// Counts its hooks, in order.
template <class Self> class CountingWindow : public BaseWindowWrapper<Self> {
public:
    // One counter per hook. The tests read them to tell a hook that ran once from one that was
    // skipped, repeated or is still waiting for an animation.
    int initCtrl = 0, preOpen = 0, open = 0, initMsg = 0, clearMsg = 0, preClose = 0, close = 0;
    void InitCtrl() override { ++initCtrl; }
    void OnPreOpen() override { ++preOpen; }
    void OnOpen() override { ++open; }
    void InitMsg() override { ++initMsg; }
    void ClearMsg() override { ++clearMsg; }
    void OnPreClose() override { ++preClose; }
    // The only override that passes the call on to BaseWindow; the others just count.
    void OnClose() override {
        ++close;
        BaseWindow::OnClose();
    }
};

// Each configuration needs a class of its own, because the class name is also the registered
// component name and the template's file name, and the Self parameter gives each class its own
// Instance.
class PlainWindow : public CountingWindow<PlainWindow> {};
class GroupOne : public CountingWindow<GroupOne> {};
class GroupTwo : public CountingWindow<GroupTwo> {};
class MaskedA : public CountingWindow<MaskedA> {};
class MaskedB : public CountingWindow<MaskedB> {};
class MaskedC : public CountingWindow<MaskedC> {};
class Slider : public CountingWindow<Slider> {};
class Fader : public CountingWindow<Fader> {};
class Catcher : public CountingWindow<Catcher> {};
class Odd : public CountingWindow<Odd> {};
// Left out of the registry below, and its template carries no components, so that loading it finds
// a node without its window.
class NoComponent : public CountingWindow<NoComponent> {};

class WindowFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Points asset loading at the temporary folder, so the templates written below are the
        // ones the window manager finds.
        engine::Paths::SetAssetsDir(dir.Path());
        // The tests depend on this size: the taps are given in its coordinates, and the slider
        // starts one screen height, 1334, below its place.
        engine::Screen::SetSize(750, 1334);
        engine::Input::Install(engine);
        engine::EventSystem::Install(engine);
        RegisterGameComponents();
        auto& registry = engine::ComponentRegistry::Shared();
        // Ties the "type" strings in the templates to classes. A name must match the one given to
        // Window below, or the template's component cannot be created.
        registry.RegisterType<PlainWindow>("PlainWindow");
        registry.RegisterType<GroupOne>("GroupOne");
        registry.RegisterType<GroupTwo>("GroupTwo");
        registry.RegisterType<MaskedA>("MaskedA");
        registry.RegisterType<MaskedB>("MaskedB");
        registry.RegisterType<MaskedC>("MaskedC");
        registry.RegisterType<Slider>("Slider");
        registry.RegisterType<Fader>("Fader");
        registry.RegisterType<Catcher>("Catcher");
        registry.RegisterType<Odd>("Odd");
        // The shared backdrop for windows with "mask" set: half-transparent black stretched over
        // the whole parent.
        Write("ui/WindowMask", {{"name", "WindowMask"},
                                {"rect", {{"stretch", true}}},
                                {"components", {{{"type", "Image"}, {"color", {0, 0, 0, 0.5}}}}}});
        // A full-screen button with a fully transparent image: it can take taps without being
        // seen.
        Write("ui/WindowClose",
              {{"name", "WindowClose"},
               {"rect", {{"stretch", true}}},
               {"components", {{{"type", "Image"}, {"color", {0, 0, 0, 0}}}, {{"type", "Button"}}}}});
        Window("PlainWindow", {});
        // Both windows share group 2, but only this one has a closing animation, so the group test
        // can see it still shrinking while the other is already open.
        Window("GroupOne", {{"group", 2}, {"closeAnimType", "Scale"}});
        Window("GroupTwo", {{"group", 2}});
        Window("MaskedA", {{"mask", true}});
        Window("MaskedB", {{"mask", true}, {"windowType", "Modal"}});
        Window("MaskedC", {{"mask", true}});
        // Slides from one screen height below to y = 10 in half a second. The end is not zero, so
        // a window that merely resets its position would be noticed.
        Window("Slider", {{"openAnimType", "Position"},
                          {"closeAnimType", "Position"},
                          {"defaultPos", {0, -1334, 0}},
                          {"openPos", {0, 10, 0}},
                          {"animTime", 0.5}});
        Window("Fader", {{"openAnimType", "ScaleAndAlpha"}, {"closeAnimType", "Alpha"}, {"animTime", 0.3}});
        Window("Catcher", {{"closeOnEmpty", true}, {"windowType", "Modal"}});
        Window("Odd", {{"openAnimType", "Custom"}, {"closeAnimType", "Custom"}});
        // Written directly because the Window helper would add a component named after the
        // template.
        Write("ui/Win_NoComponent", {{"name", "Win_NoComponent"}, {"rect", {{"stretch", true}}}});
    }
    // The manager is a singleton that outlives the test, while the engine belongs to the fixture.
    // Clearing here, before the members are destroyed, keeps windows of one test out of the next.
    void TearDown() override { WindowMgr::Instance().Clear(); }

    void Write(const std::string& path, const nlohmann::json& tree) {
        // The stream below does not create folders, so the parent must exist first. The stream is
        // a temporary, so the file is flushed and closed by the end of its statement.
        std::filesystem::create_directories((dir.Path() / path).parent_path());
        std::ofstream(dir.Path() / (path + ".json")) << tree.dump();
    }
    // A window template: the class, its configuration, a group-alpha and a small panel.
    void Window(const std::string& name, nlohmann::json info) {
        // A call with {} passes a JSON null, which this first assignment by key turns into an
        // object, so a window without special settings still gets its WindowInfo.
        info["type"] = "WindowInfo";
        Write("ui/Win_" + name, {{"name", "Win_" + name},
                                 {"rect", {{"stretch", true}}},
                                 {"components", {{{"type", name}}, info, {{"type", "CanvasGroup"}}}},
                                 {"children",
                                  {{{"name", "Root"},
                                    {"rect", {{"size", {200, 200}}}},
                                    {"components", {{{"type", "Image"}, {"color", {1, 1, 1, 1}}}}}}}}});
    }
    void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i)
            engine.Frame(dt);
    }

    // Members are destroyed in reverse order, so the engine goes before the folder that holds its
    // assets.
    testing_support::TempDir dir;
    engine::Engine engine;
    WindowMgr& mgr = WindowMgr::Instance();
};

TEST_F(WindowFrameworkTest, AWindowLoadsOnceClosedUnderItsLayerAndOpensOnlyOnce) {
    EXPECT_FALSE(mgr.IsOpen("PlainWindow"));
    // Asking for the instance loads the window without opening it: InitCtrl has run once, but the
    // node stays inactive.
    PlainWindow* window = PlainWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetNode()->Name(), "Win_PlainWindow");
    EXPECT_FALSE(window->GetNode()->ActiveSelf());
    EXPECT_EQ(window->initCtrl, 1);
    ASSERT_NE(UIRootTwoD::Instance, nullptr);
    EXPECT_EQ(window->GetNode()->Parent(), UIRootTwoD::Instance->normalCanvas->GetNode());

    mgr.OpenWindow<PlainWindow>();
    // The second call finds the window open and must not run any hook again, which is why the
    // counters below stay at 1.
    mgr.OpenWindow<PlainWindow>();
    EXPECT_EQ(window->preOpen, 1);
    EXPECT_EQ(window->initMsg, 1);
    EXPECT_EQ(window->open, 1) << "no animation: OnOpen inside the call";
    EXPECT_TRUE(window->GetNode()->ActiveSelf());
    EXPECT_EQ(mgr.OpenWindowNames(), std::vector<std::string>{"PlainWindow"});
    EXPECT_EQ(mgr.FindOpenWindowRoot("PlainWindow"), window->GetNode());

    mgr.CloseWindow<PlainWindow>();
    // Likewise a repeated close must leave ClearMsg and OnClose at one call each.
    mgr.CloseWindow<PlainWindow>();
    EXPECT_EQ(window->clearMsg, 1);
    EXPECT_EQ(window->close, 1);
    EXPECT_FALSE(window->GetNode()->ActiveSelf());
    EXPECT_EQ(mgr.FindOpenWindowRoot("PlainWindow"), nullptr);
    // Reopening reuses the same node.
    mgr.OpenWindow<PlainWindow>();
    EXPECT_EQ(PlainWindow::Instance(), window);
    EXPECT_EQ(window->initCtrl, 1);
}

TEST_F(WindowFrameworkTest, ClosingANeverOpenedWindowLoadsItAndDoesNothingElse) {
    mgr.CloseWindow("MaskedC");
    // Looked up before Instance is called, because Instance would load the window itself and hide
    // whether the close had done so.
    ASSERT_EQ(mgr.allList.count("MaskedC"), 1u);
    MaskedC* window = MaskedC::Instance();
    EXPECT_FALSE(window->GetNode()->ActiveSelf());
    EXPECT_EQ(window->close, 0);
    EXPECT_EQ(window->clearMsg, 0);
}

TEST_F(WindowFrameworkTest, MissingTemplatesAndTemplatesWithoutTheirWindowAreReportedAndStayNothing) {
    engine::LogCapture log;
    EXPECT_EQ(mgr.OpenWindow("NotThere"), nullptr);
    // Two errors are expected from one call: the first from loading the template, the second from
    // the open that got no window.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "无法获得窗口NotThere资源！"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "open window fail window is null NotThere"));
    EXPECT_EQ(mgr.GetWindow("NotThere"), nullptr);
    EXPECT_FALSE(mgr.IsOpen("NotThere"));

    // Here the template does exist, but it lacks its window component, so the result is null with
    // a different message.
    EXPECT_EQ(mgr.GetWindow("NoComponent"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "预制上没有挂对应的脚本:NoComponent"));
}

TEST_F(WindowFrameworkTest, OpeningAWindowOfAGroupClosesTheOpenOneWithItsAnimationFirst) {
    mgr.OpenWindow<GroupOne>();
    GroupOne* one = GroupOne::Instance();
    mgr.OpenWindow<GroupTwo>();
    GroupTwo* two = GroupTwo::Instance();
    // The old window leaves the open list and gets ClearMsg at once, while OnClose and hiding the
    // node wait for its animation. For a while it is therefore active yet no longer counted as
    // open.
    EXPECT_EQ(mgr.OpenWindowNames(), std::vector<std::string>{"GroupTwo"});
    EXPECT_EQ(one->clearMsg, 1);
    EXPECT_EQ(one->close, 0) << "its scale-down runs first";
    EXPECT_TRUE(one->GetNode()->ActiveSelf());
    EXPECT_EQ(two->open, 1);
    Frames(30);
    EXPECT_EQ(one->close, 1);
    EXPECT_FALSE(one->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(one->GetNode()->LocalScale().x, 0.0f);

    mgr.CloseGroupWindow(2);
    EXPECT_TRUE(mgr.OpenWindowNames().empty());
}

TEST_F(WindowFrameworkTest, MasksSitDirectlyBehindTheirWindowsAndAreReusedOnceFree) {
    mgr.OpenWindow<MaskedA>();
    mgr.OpenWindow<MaskedB>();
    ASSERT_EQ(mgr.maskItemViewList.size(), 2u);
    // The list type is spelled out because the two Instance calls return different pointer types,
    // from which the loop could not deduce a common one.
    for (BaseWindow* window : std::initializer_list<BaseWindow*>{MaskedA::Instance(), MaskedB::Instance()}) {
        Node* node = window->GetNode();
        ASSERT_NE(window->mask, nullptr);
        Node* mask = window->mask->ItemGO.Get();
        EXPECT_EQ(mask->Parent(), node->Parent());
        // Exactly one place before the window among its siblings, so the mask is drawn behind it
        // but over whatever comes earlier.
        EXPECT_EQ(mask->SiblingIndex() + 1, node->SiblingIndex());
        EXPECT_EQ(mask->Name(), "Mask");
        EXPECT_TRUE(mask->ActiveSelf());
    }
    Node* first = mgr.maskItemViewList[0]->ItemGO.Get();
    mgr.CloseWindow<MaskedA>();
    mgr.CloseWindow<MaskedB>();
    for (const auto& view : mgr.maskItemViewList) {
        // Closing frees a mask rather than destroying it: the entry stays in the list with its
        // node hidden, ready for the next masked window.
        EXPECT_EQ(view->State, UIMaskState::None);
        Node* mask = view->ItemGO.Get();
        ASSERT_NE(mask, nullptr);
        EXPECT_FALSE(mask->ActiveSelf());
    }
    mgr.OpenWindow<MaskedC>();
    EXPECT_EQ(mgr.maskItemViewList.size(), 2u);
    // The third window takes the first free entry, so the list stays at two.
    EXPECT_EQ(MaskedC::Instance()->mask->ItemGO.Get(), first);
}

TEST_F(WindowFrameworkTest, APositionWindowSlidesInAndOutOnRealTimeEvenWhenGameTimeStands) {
    // With game time stopped, the slide can only advance if it runs on real time.
    engine::Time::SetTimeScale(0.0f);
    mgr.OpenWindow<Slider>();
    Slider* slider = Slider::Instance();
    Node* node = slider->GetNode();
    EXPECT_EQ(slider->open, 0);
    EXPECT_FLOAT_EQ(node->LocalPosition().y, -1334.0f);
    // 15 frames at 1/60 s are 0.25 s of the 0.5 s slide, so the position must be strictly between
    // both ends.
    Frames(15); // a quarter second
    EXPECT_GT(node->LocalPosition().y, -1334.0f);
    EXPECT_LT(node->LocalPosition().y, 10.0f);
    EXPECT_EQ(slider->open, 0);
    // 35 frames in all, about 0.58 s, which is past the end of the slide.
    Frames(20);
    EXPECT_EQ(slider->open, 1);
    EXPECT_FLOAT_EQ(node->LocalPosition().y, 10.0f);

    mgr.CloseWindow<Slider>();
    // Closing starts from the open position and does not jump on the first call.
    EXPECT_FLOAT_EQ(node->LocalPosition().y, 10.0f);
    Frames(35);
    EXPECT_EQ(slider->close, 1);
    EXPECT_FLOAT_EQ(node->LocalPosition().y, -1334.0f);
    EXPECT_FALSE(node->ActiveSelf());
    // The scale is static state, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(WindowFrameworkTest, ScaleAndAlphaGrowsAndFadesInThenAlphaFadesOut) {
    mgr.OpenWindow<Fader>();
    Fader* fader = Fader::Instance();
    ASSERT_NE(fader->canvasGroup, nullptr);
    EXPECT_FLOAT_EQ(fader->GetNode()->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(fader->canvasGroup->Alpha(), 0.0f);
    Frames(30);
    EXPECT_EQ(fader->open, 1);
    EXPECT_FLOAT_EQ(fader->GetNode()->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(fader->canvasGroup->Alpha(), 1.0f);
    mgr.CloseWindow<Fader>();
    // 8 frames are about 0.13 s of the 0.3 s fade, so alpha is caught on its way; the 20 frames
    // that follow carry it past the end.
    Frames(8);
    EXPECT_GT(fader->canvasGroup->Alpha(), 0.0f);
    EXPECT_LT(fader->canvasGroup->Alpha(), 1.0f);
    Frames(20);
    EXPECT_EQ(fader->close, 1);
    EXPECT_FALSE(fader->GetNode()->ActiveSelf());
    // Reopened, it starts from a full reset rather than where the fade left it.
    mgr.OpenWindow<Fader>();
    Frames(30);
    EXPECT_FLOAT_EQ(fader->canvasGroup->Alpha(), 1.0f);
}

TEST_F(WindowFrameworkTest, CustomAnimationsAreReportedButTheHooksStillRun) {
    engine::LogCapture log;
    mgr.OpenWindow<Odd>();
    EXPECT_EQ(Odd::Instance()->open, 1);
    mgr.CloseWindow<Odd>();
    EXPECT_EQ(Odd::Instance()->close, 1);
    // One report for the opening and one for the closing. An animation that is not available must
    // not hold back the hooks.
    EXPECT_EQ(log.Count(LogLevel::Error, "未实现"), 2u);
}

TEST_F(WindowFrameworkTest, ATapOutsideTheContentClosesACloseOnEmptyWindow) {
    mgr.OpenWindow<Catcher>();
    Catcher* catcher = Catcher::Instance();
    ASSERT_NE(catcher->emptyClose, nullptr);
    EXPECT_EQ(catcher->emptyClose->Name(), "EmptyClose");
    // First among the children, so it lies behind the panel and receives only the taps that the
    // panel does not take.
    EXPECT_EQ(catcher->emptyClose->SiblingIndex(), 0u);
    Frames(1);
    // On the panel: stays open.
    engine::Input::InjectTap({375.0f, 667.0f});
    Frames(1);
    EXPECT_TRUE(mgr.IsOpen("Catcher"));
    // Beside it: closes.
    engine::Input::InjectTap({40.0f, 100.0f});
    Frames(1);
    EXPECT_FALSE(mgr.IsOpen("Catcher"));
    EXPECT_EQ(catcher->close, 1);
}

TEST_F(WindowFrameworkTest, TheBackKeyClosesTheTopWindowOnePerPress) {
    mgr.OpenWindow<PlainWindow>();
    mgr.OpenWindow<MaskedA>();
    mgr.OpenWindow<MaskedC>();
    Frames(1);
    engine::Input::QueueBack();
    Frames(1);
    // The window opened last goes first, and the others keep their order.
    EXPECT_EQ(mgr.OpenWindowNames(), (std::vector<std::string>{"PlainWindow", "MaskedA"}));
    engine::Input::QueueBack();
    // Both presses wait in the queue and are handled in the same frame, each closing one window.
    engine::Input::QueueBack();
    Frames(1);
    EXPECT_TRUE(mgr.OpenWindowNames().empty());
    // With nothing open, a press has no window to close and the list stays empty.
    engine::Input::QueueBack();
    Frames(1);
    EXPECT_TRUE(mgr.OpenWindowNames().empty());
}

TEST(UIRootTwoDScreenFit, TallScreensFitTheWidthWideOnesTheHeight) {
    struct Case {
        float aspect, match;
    } cases[] = {{0.46f, 0.0f}, {0.56f, 0.0f}, {0.66f, 0.5f}, {0.76f, 1.0f}, {1.33f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(UIRootTwoD::MatchFor(c.aspect), c.match, 1e-5f) << c.aspect;
}

} // namespace
