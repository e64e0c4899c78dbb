// A window written as a template: every UI field lands on its component, rect blocks place the
// rectangles where a hand-built tree would be, and the built tree answers taps.

#include "TemplateFixture.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The tests rely on the variety of spellings here: a sprite as "Test/panel" or as an object with
// atlas and name, a colour as hex or as an array with or without alpha, enum names in differing
// case, a rect by anchor and size or by separate anchors and offsets. They also rely on the
// misspelt 'pivott' and 'colour' and on the sprite "Test/nothing", for which no image is written,
// because the first test looks for the messages these cause. Changing a number in a rect block
// moves the corners expected further down.
const char* SHOP = R"({
  "name": "Win_Shop",
  "components": [
    {"type": "Canvas", "referenceResolution": [750, 1334], "matchWidthOrHeight": 0.5, "sortingOrder": 3,
     "ignoreReversedGraphics": false},
    {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false,
     "ignoreParentGroups": true}],
  "children": [{"name": "Root", "rect": {"stretch": true}, "children": [
    {"name": "BG", "rect": {"anchor": [0.5, 0.5], "size": [600, 800], "anchoredPosition": [0, 50]},
     "components": [{"type": "Image", "color": "#FF000080", "sprite": "Test/panel", "imageType": "sliced",
                     "raycastTarget": false}],
     "children": [
       {"name": "btnClose",
        "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [80, 80],
                 "anchoredPosition": [-10, -10]},
        "components": [{"type": "Button", "pressedTint": [0.5, 0.6, 0.7, 1], "disabledTint": "#80808080",
                        "target": "Icon"}],
        "children": [
          {"name": "Icon", "rect": {"stretch": [4, 4, 4, 4]},
           "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": "Top",
                           "fillAmount": 0.25, "fillClockwise": false, "preserveAspect": true}]},
          {"name": "Text",
           "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "offsetMin": [10, 5],
                    "offsetMax": [-10, -5], "pivott": [0, 0]},
           "components": [{"type": "Text", "text": "Close", "fontSize": 30, "color": [0, 0, 0],
                           "alignment": "middlecenter", "wrap": false, "lineSpacing": 1.2, "bestFit": [12, 30],
                           "colour": [1, 0, 0]}]}]},
       {"name": "Badge", "components": [{"type": "Image", "sprite": {"atlas": "Test", "name": "panel"},
                                         "nativeSize": true}]},
       {"name": "Missing", "components": [{"type": "Image", "sprite": "Test/nothing"}]},
       {"name": "list", "components": [
         {"type": "VerticalLayoutGroup", "spacing": 8, "padding": [1, 2, 3, 4], "childAlignment": "UpperCenter",
          "controlChildWidth": true},
         {"type": "RectMask"}]},
       {"name": "grid", "components": [
         {"type": "GridLayoutGroup", "cellSize": [100, 120], "spacing": 6, "padding": 5,
          "constraint": "FixedColumnCount", "constraintCount": 3}]},
       {"name": "scroll", "components": [
         {"type": "ScrollList", "rowHeight": 90, "spacing": 4, "padding": [10, 20], "decelerationRate": 0.2},
         {"type": "EventTrigger"}]}]}]}]
})";

// The width and height matter: Badge asks for its sprite's native size and is expected to come out
// as 32 by 24.
const char* PANEL_SVG = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="24">
<rect width="32" height="24" fill="#ffffff"/></svg>)";

// Compares two opposite corners, which is enough for a rectangle that is not rotated. Corner 0 is
// the bottom left and corner 2 the top right, with y growing upwards.
void ExpectRect(const Node* node, glm::vec2 bottomLeft, glm::vec2 topRight) {
    // A failed ASSERT leaves only this helper, so the calling test goes on to its next rectangle.
    ASSERT_NE(node, nullptr);
    const auto corners = node->GetComponent<RectTransform>()->ScreenCorners();
    EXPECT_NEAR(corners[0].x, bottomLeft.x, 1e-3f) << node->Name();
    EXPECT_NEAR(corners[0].y, bottomLeft.y, 1e-3f) << node->Name();
    EXPECT_NEAR(corners[2].x, topRight.x, 1e-3f) << node->Name();
    EXPECT_NEAR(corners[2].y, topRight.y, 1e-3f) << node->Name();
}

// The tolerance is well below one step of an 8-bit channel (1/255, about 0.0039), so a hex 80,
// which is 128/255 or about 0.502, is told apart from a plain 0.5.
void ExpectColor(const glm::vec4& actual, const glm::vec4& expected) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
}

// Adds a screen, input and UI events to the template fixture, whose store and engine it uses. Each
// test then builds its own copy of the window.
class UiTemplateTest : public template_test::TemplateFixture {
protected:
    // All of this has to be in place before a test instantiates the window. The screen matches the
    // canvas's reference resolution, so the scale is 1 and template units can be compared with
    // pixels, and the image must exist for "Test/panel" to resolve.
    UiTemplateTest() {
        Screen::SetSize(750, 1334);
        Input::Install(engine);
        EventSystem::Install(engine);
        Write("Atlas/Test/panel.svg", PANEL_SVG);
        Write("ui/Win_Shop.json", SHOP);
    }
    // An injected tap is only queued, so a frame has to run before its effect can be checked. One
    // frame carries both the press and the release, which is why the tests can count clicks
    // straight after this call.
    void Tap(glm::vec2 at) {
        Input::InjectTap(at);
        engine.Frame(1.0 / 60.0);
    }
};

} // namespace

TEST_F(UiTemplateTest, AWindowTemplateSetsEveryFieldAndItsNodePathsResolve) {
    // The capture must start before the window is built, since the messages checked below are
    // logged while it is being instantiated.
    LogCapture log;
    // The path is given without ".json", although the file was written with it.
    Node* win = store.Instantiate("ui/Win_Shop");
    ASSERT_NE(win, nullptr);

    auto* canvas = win->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->ReferenceResolution(), glm::vec2(750, 1334));
    EXPECT_FLOAT_EQ(canvas->MatchWidthOrHeight(), 0.5f);
    EXPECT_EQ(canvas->SortingOrder(), 3);
    EXPECT_FALSE(canvas->IgnoreReversedGraphics());
    auto* group = win->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_TRUE(group->IgnoreParentGroups());

    // The paths a window binds its controls by.
    for (const char* path :
         {"Root", "Root/BG", "Root/BG/btnClose", "Root/BG/btnClose/Icon", "Root/BG/btnClose/Text",
          "Root/BG/list", "Root/BG/grid", "Root/BG/scroll", "Root/BG/scroll/content"})
        EXPECT_NE(win->Find(path), nullptr) << path;

    auto* bg = win->Find("Root/BG")->GetComponent<Image>();
    ASSERT_NE(bg, nullptr);
    // "#FF000080" reads as red, green, blue, alpha: the last byte, hex 80, is 128, hence 128/255.
    ExpectColor(bg->Color(), {1, 0, 0, 128.0f / 255.0f});
    EXPECT_FALSE(bg->RaycastTarget());
    EXPECT_EQ(bg->GetType(), Image::Type::Sliced);
    ASSERT_NE(bg->GetSprite(), nullptr);
    EXPECT_EQ(bg->GetSprite()->atlas, "Test");
    EXPECT_EQ(bg->GetSprite()->name, "panel");

    auto* icon = win->Find("Root/BG/btnClose/Icon")->GetComponent<Image>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetType(), Image::Type::Filled);
    EXPECT_EQ(icon->GetFillMethod(), Image::FillMethod::Radial360);
    EXPECT_EQ(icon->GetFillOrigin(), 2); // top, for a radial fill
    EXPECT_FLOAT_EQ(icon->FillAmount(), 0.25f);
    EXPECT_FALSE(icon->FillClockwise());
    EXPECT_TRUE(icon->PreserveAspect());
    // The template names no sprite for Icon, so there is none to find, and the fill settings above
    // are kept all the same.
    EXPECT_EQ(icon->GetSprite(), nullptr);

    auto* text = win->Find("Root/BG/btnClose/Text")->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Close");
    EXPECT_EQ(text->FontSize(), 30);
    // The template gives three numbers, so alpha falls back to 1. The result also shows that the
    // misspelt 'colour', which asks for red, did not leak into the text.
    ExpectColor(text->Color(), {0, 0, 0, 1});
    EXPECT_EQ(text->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(text->Wrap());
    EXPECT_FLOAT_EQ(text->LineSpacing(), 1.2f);
    // The single field "bestFit": [12, 30] switches fitting on and supplies both limits.
    EXPECT_TRUE(text->BestFit());
    EXPECT_EQ(text->BestFitMinSize(), 12);
    EXPECT_EQ(text->BestFitMaxSize(), 30);

    auto* badge = win->Find("Root/BG/Badge");
    EXPECT_EQ(badge->GetComponent<RectTransform>()->Size(), glm::vec2(32, 24)); // the sprite's own size
    auto* missing = win->Find("Root/BG/Missing")->GetComponent<Image>();
    EXPECT_TRUE(missing->IsSpriteMissing()); // logged, and the window still opens
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Test/nothing"));

    auto* column = win->Find("Root/BG/list")->GetComponent<VerticalLayoutGroup>();
    ASSERT_NE(column, nullptr);
    EXPECT_FLOAT_EQ(column->Spacing(), 8.0f);
    EXPECT_EQ(column->Padding(), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(column->ChildAlignment(), TextAnchor::UpperCenter);
    EXPECT_TRUE(column->ControlChildWidth());
    EXPECT_NE(win->Find("Root/BG/list")->GetComponent<RectMask>(), nullptr);
    auto* grid = win->Find("Root/BG/grid")->GetComponent<GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->CellSize(), glm::vec2(100, 120));
    // One number in the template stands for both axes of the spacing, and below it for all four
    // sides of the padding.
    EXPECT_EQ(grid->Spacing(), glm::vec2(6, 6));
    EXPECT_EQ(grid->Padding(), glm::vec4(5));
    EXPECT_EQ(grid->GetConstraint(), GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->ConstraintCount(), 3);
    auto* scroll = win->Find("Root/BG/scroll")->GetComponent<ScrollList>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FLOAT_EQ(scroll->RowHeight(), 90.0f);
    EXPECT_FLOAT_EQ(scroll->Spacing(), 4.0f);
    scroll->SetItemCount(100);
    // Top padding, 100 rows, the 99 gaps between them and bottom padding: 10 + 9000 + 396 + 20 =
    // 9426. The gaps number one fewer than the rows.
    EXPECT_NEAR(scroll->ContentHeight(), 10.0f + 100.0f * 90.0f + 99.0f * 4.0f + 20.0f, 1e-2f);
    EXPECT_NE(win->Find("Root/BG/scroll")->GetComponent<EventTrigger>(), nullptr);

    // Misspelt fields are reported with the file, the node and the component, and ignored.
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "ui/Win_Shop.json: Win_Shop/Root/BG/btnClose/Text: component 'Text': unknown field "
                     "'colour' ignored"));
    // The correctly spelt pivot in the same block still counts; only the unknown key is dropped.
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "ui/Win_Shop.json: Win_Shop/Root/BG/btnClose/Text: rect: unknown field 'pivott' ignored"));
}

// Each rectangle is worked out from its parent's, so a wrong parent also shifts the expectations
// below it.
TEST_F(UiTemplateTest, RectBlocksPlaceTheRectanglesOnTheScreen) {
    Node* win = store.Instantiate("ui/Win_Shop");
    ASSERT_NE(win, nullptr);
    // Reference size = screen size: one canvas unit is one pixel.
    ExpectRect(win->Find("Root"), {0, 0}, {750, 1334});
    // The screen's centre is (375, 667); raised by 50 it is (375, 717), and half of 600 by 800 to
    // each side gives these corners.
    ExpectRect(win->Find("Root/BG"), {75, 317}, {675, 1117});            // 600 × 800, 50 above the centre
    // Anchor and pivot are both the top-right corner, so the button's own corner sits at (675 -
    // 10, 1117 - 10) = (665, 1107), and its 80 by 80 size extends left and down from there.
    ExpectRect(win->Find("Root/BG/btnClose"), {585, 1027}, {665, 1107}); // top-right corner, 10 in
    ExpectRect(win->Find("Root/BG/btnClose/Icon"), {589, 1031}, {661, 1103}); // stretched, 4 in
    // Offsets place the corners whatever the pivot.
    ExpectRect(win->Find("Root/BG/btnClose/Text"), {595, 1032}, {655, 1102});
}

// Runs real taps through input and the event system first, then calls the button's pointer
// handlers directly to look at the tints.
TEST_F(UiTemplateTest, TheButtonTintsItsNamedTargetAndClicksOnlyWhenItsGroupAllows) {
    Node* win = store.Instantiate("ui/Win_Shop");
    ASSERT_NE(win, nullptr);
    auto* button = win->Find("Root/BG/btnClose")->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    auto* icon = win->Find("Root/BG/btnClose/Icon")->GetComponent<Image>();
    auto* text = win->Find("Root/BG/btnClose/Text")->GetComponent<Text>();
    EXPECT_EQ(button->TargetGraphic(), icon);
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });

    // The middle of the button's rectangle, (585 + 665) / 2 and (1027 + 1107) / 2. The button's
    // node has no image or text of its own; the point lies inside both its children, and the click
    // still has to reach the button.
    const glm::vec2 centre(625, 1067);
    Tap(centre);
    EXPECT_EQ(clicks, 0); // the window's group neither blocks rays nor lets its controls work yet
    auto* group = win->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The template turned both flags off, so both are switched on before the same tap is repeated.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(true);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    Tap({400, 500}); // on the panel, away from the button
    EXPECT_EQ(clicks, 1);

    // No frame runs between these calls and the checks, so a tint must take effect at once. It
    // goes to the named target alone: the label keeps a tint of 1, which changes nothing.
    button->OnPointerDown({});
    ExpectColor(icon->TransitionTint(), {0.5f, 0.6f, 0.7f, 1.0f});
    ExpectColor(text->TransitionTint(), glm::vec4(1.0f));
    button->OnPointerUp({});
    // The press is released first, so the tint seen next comes from the disabled state.
    // "#80808080" gives 128/255 in all four channels, alpha included.
    button->SetInteractable(false);
    ExpectColor(icon->TransitionTint(), glm::vec4(128.0f / 255.0f));
}
