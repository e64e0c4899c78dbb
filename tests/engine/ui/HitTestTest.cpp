/*
 * Checks which graphic a screen point hits, how pointer input turns into clicks and drags, and
 * what the canvas walk lays out and draws. Most cases place graphics around the screen centre and
 * either raycast there or inject input and run a frame, since injected events are handled only
 * when the engine steps. Layout and drawing cases build a draw list instead and look at its
 * vertices or at the resulting rectangles.
 */
#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;
using namespace ui_test;

namespace {

const glm::vec2 CENTER(375, 667); // screen 750 × 1334: one canvas unit is one pixel

class HitTest : public UiFixture {};

} // namespace

TEST_F(HitTest, FrontMostRaycastTargetWinsAndOthersPassThrough) {
    Image* back = AddImage(canvasNode, "back", {400, 400});
    // Added later under the same parent, so it is drawn over the first image and is hit first
    // where they overlap.
    Image* front = AddImage(canvasNode, "front", {100, 100});
    EXPECT_EQ(EventSystem::Raycast(CENTER), front);
    // 120 to the right is past the front image's half width of 50 but within the back one's 200;
    // 300 misses both.
    EXPECT_EQ(EventSystem::Raycast(CENTER + glm::vec2(120, 0)), back);
    EXPECT_EQ(EventSystem::Raycast(CENTER + glm::vec2(300, 0)), nullptr);

    front->SetRaycastTarget(false);
    EXPECT_EQ(EventSystem::Raycast(CENTER), back);
    front->SetRaycastTarget(true);
    front->SetColor({1, 1, 1, 0}); // invisible close-catchers still catch
    EXPECT_EQ(EventSystem::Raycast(CENTER), front);
    front->GetNode()->SetActive(false);
    EXPECT_EQ(EventSystem::Raycast(CENTER), back);
    front->GetNode()->SetActive(true);
    front->GetNode()->SetSiblingIndex(0); // now drawn first, so behind
    EXPECT_EQ(EventSystem::Raycast(CENTER), back);
    // The list runs from front to back, so after the reorder the image named "front" comes second.
    ASSERT_EQ(Canvas::RaycastAll(CENTER).size(), 2u);
    EXPECT_EQ(Canvas::RaycastAll(CENTER)[1], front);
}

TEST_F(HitTest, LayersCanvasesMasksAndTurnedGraphics) {
    // A later layer canvas inside the root draws over an earlier one.
    Node* normal = Node::Create("NormalPanel", canvasNode);
    normal->AddComponent<Canvas>();
    Node* tips = Node::Create("TipsPanel", canvasNode);
    tips->AddComponent<Canvas>();
    // The larger window sits in the earlier canvas, so the tip wins by canvas order and not by its
    // place within one parent.
    Image* window = AddImage(normal, "window", {300, 300});
    Image* tip = AddImage(tips, "tip", {50, 50});
    EXPECT_EQ(EventSystem::Raycast(CENTER), tip);

    // A root canvas with a higher sorting order is in front of the whole first root.
    Node* overlay = Node::Create("Overlay");
    // This node has no parent, which makes its canvas a second root. The sorting order is compared
    // between roots before anything inside them.
    overlay->AddComponent<Canvas>()->SetSortingOrder(10);
    Image* cover = AddImage(overlay, "cover", {20, 20});
    EXPECT_EQ(EventSystem::Raycast(CENTER), cover);
    overlay->SetActive(false);

    // Outside a mask's rectangle nothing under it is hit.
    tip->GetNode()->SetActive(false);
    window->GetNode()->AddComponent<RectMask>();
    // The window is 300 wide, so its mask ends 150 from the centre. The child reaches 300 out, yet
    // is hit at 140 and not at 200.
    Image* spill = AddImage(window->GetNode(), "spill", {600, 20});
    EXPECT_EQ(EventSystem::Raycast(CENTER + glm::vec2(140, 0)), spill);
    EXPECT_EQ(EventSystem::Raycast(CENTER + glm::vec2(200, 0)), nullptr);

    // A graphic turned to face away is ignored.
    spill->GetNode()->SetLocalEulerAngles({0, 180, 0});
    // Half a turn about y shows the child's back, so the ray passes on to the window behind it.
    EXPECT_EQ(EventSystem::Raycast(CENTER), window);
}

TEST_F(HitTest, NestedGroupAlphaMultipliesAndGroupsCanBlock) {
    // Anchors from 0 to 1 with no extra size stretch the rectangle over its parent, so the groups
    // cover the canvas and the image stays centred.
    Node* outer = AddRect(canvasNode, "outer", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0})->GetNode();
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    Node* inner = AddRect(outer, "inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0})->GetNode();
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.4f);
    Image* image = AddImage(inner, "image", {100, 100}, {}, {1, 0, 0, 0.5f});

    UiDrawList list;
    UiRenderer::Build(list);
    ASSERT_EQ(list.Vertices().size(), 4u);
    // Alpha is the top byte of the packed colour. Both groups and the image's own alpha multiply:
    // 0.5 x 0.4 x 0.5 is 0.1 of 255.
    EXPECT_EQ(list.Vertices()[0].color >> 24, static_cast<uint32_t>(std::lround(0.5f * 0.4f * 0.5f * 255)));

    innerGroup->SetIgnoreParentGroups(true);
    UiRenderer::Build(list);
    // Ignoring the parents drops the outer 0.5, which leaves 0.4 x 0.5 = 0.2, or 51 of 255.
    EXPECT_EQ(list.Vertices()[0].color >> 24, static_cast<uint32_t>(std::lround(0.4f * 0.5f * 255)));

    outerGroup->SetAlpha(0.0f);
    // The inner group has to follow its parents again, or the outer zero would not reach the
    // image.
    innerGroup->SetIgnoreParentGroups(false);
    UiRenderer::Build(list);
    EXPECT_TRUE(list.Vertices().empty()) << "a faded-out group draws nothing";
    EXPECT_EQ(EventSystem::Raycast(CENTER), image) << "but still takes hits";
    // Blocking is a setting apart from alpha, and turning it off on the outer group also covers
    // the image two levels down.
    outerGroup->SetBlocksRaycasts(false);
    EXPECT_EQ(EventSystem::Raycast(CENTER), nullptr);
}

TEST_F(HitTest, ButtonClicksOnceOnReleaseInside) {
    Image* image = AddImage(canvasNode, "btn", {200, 100});
    auto* button = image->GetNode()->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });

    Tap(CENTER);
    EXPECT_EQ(clicks, 1);

    // Press, hold (pressed tint), release outside: no click.
    Input::InjectDown(CENTER);
    // The press has to be handled in a frame of its own, so that the held state and its tint can
    // be seen before the release.
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->TransitionTint(), Button::PRESSED_TINT);
    Input::InjectMove(CENTER + glm::vec2(300, 0));
    Input::InjectUp(CENTER + glm::vec2(300, 0));
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
    // White leaves the image's colour unchanged, so the pressed tint is gone although no click
    // came of it.
    EXPECT_EQ(image->TransitionTint(), glm::vec4(1.0f));

    // Press, wander out and back, release inside: one click.
    Input::InjectDown(CENTER);
    // The four events are queued for one frame and handled in order. Where the pointer went in
    // between does not matter; the release is still over the button.
    Input::InjectMove(CENTER + glm::vec2(300, 0));
    Input::InjectMove(CENTER + glm::vec2(10, 0));
    Input::InjectUp(CENTER + glm::vec2(10, 0));
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(clicks, 2);

    // Not interactable (itself or through a group): no clicks, disabled tint.
    button->SetInteractable(false);
    Tap(CENTER);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image->TransitionTint(), Button::DISABLED_TINT);
    button->SetInteractable(true);
    // The button itself is interactable again, so only the group on its ancestor can stop the
    // click.
    canvasNode->AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap(CENTER);
    EXPECT_EQ(clicks, 2);
}

TEST_F(HitTest, ClicksGoToTheNearestButtonAboveTheGraphic) {
    Image* image = AddImage(canvasNode, "BtnCollect", {200, 100});
    auto* button = image->GetNode()->AddComponent<Button>();
    Image* label = AddImage(image->GetNode(), "txtGold", {100, 40}); // child graphic over the button
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    // The label has no button of its own but takes the hit as the front graphic. The click then
    // climbs from it to the parent that has one.
    EXPECT_EQ(EventSystem::Raycast(CENTER), label);
    Tap(CENTER);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::IsPointerOverUi());
    // 400 above the centre is far outside the 100 high image, so the pointer is over nothing and
    // the flag must turn false.
    Tap(CENTER + glm::vec2(0, 400));
    EXPECT_FALSE(EventSystem::IsPointerOverUi());
}

TEST_F(HitTest, EventTriggersSeeDownDragAndUp) {
    // Covers the whole screen, so no move in this test leaves the graphic.
    Image* area = AddImage(canvasNode, "touch", {750, 1334});
    auto* trigger = area->GetNode()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    glm::vec2 dragged(0);
    trigger->onPointerDown.AddListener([&](const PointerEventData&) { seen.push_back("down"); });
    trigger->onBeginDrag.AddListener([&](const PointerEventData&) { seen.push_back("begin"); });
    // Drags are summed and not listed, because their number depends on how the moves fall into
    // frames.
    trigger->onDrag.AddListener([&](const PointerEventData& e) { dragged += e.delta; });
    trigger->onPointerUp.AddListener([&](const PointerEventData&) { seen.push_back("up"); });
    trigger->onEndDrag.AddListener([&](const PointerEventData&) { seen.push_back("end"); });
    Input::InjectDown(CENTER);
    engine.Frame(1.0 / 60.0);
    // A frame follows each move, so this small one is judged against the threshold alone and must
    // not start a drag.
    Input::InjectMove(CENTER + glm::vec2(4, 0)); // under the drag threshold
    engine.Frame(1.0 / 60.0);
    Input::InjectMove(CENTER + glm::vec2(40, 30));
    engine.Frame(1.0 / 60.0);
    Input::InjectUp(CENTER + glm::vec2(40, 30));
    engine.Frame(1.0 / 60.0);
    // The release is reported before the end of the drag, and a handler may rely on that order.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "begin", "up", "end"}));
    EXPECT_NEAR(dragged.x, 36.0f, 1e-4f); // the first 4 pixels moved before the drag began
    EXPECT_NEAR(dragged.y, 30.0f, 1e-4f);
}

TEST_F(HitTest, VerticalAndGridLayoutsPlaceActiveChildren) {
    auto* column = AddRect(canvasNode, "column", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 600});
    auto* vertical = column->GetNode()->AddComponent<VerticalLayoutGroup>();
    // The expected places below read this as 10 at the left, 10 at the right, 20 at the top and
    // nothing at the bottom.
    vertical->SetPadding({10, 10, 20, 0});
    vertical->SetSpacing(5);
    // Rows are stretched to the column's width less the side padding: 300 - 10 - 10 = 280 in place
    // of their own 50.
    vertical->SetControlChildWidth(true);
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(AddRect(column->GetNode(), "row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 40}));
    // The middle row is switched off to show that the third one moves up into its place.
    rows[1]->GetNode()->SetActive(false);
    UiDrawList list;
    UiRenderer::Build(list); // layouts run as the canvas is walked
    const float top = CENTER.y + 300;
    // Corner 1 is the top left. The first row starts 20 below the column's top edge, the third 65
    // below it: the padding, one row of 40 and a single gap of 5.
    EXPECT_NEAR(rows[0]->ScreenCorners()[1].y, top - 20, 1e-3f);
    EXPECT_NEAR(rows[2]->ScreenCorners()[1].y, top - 20 - 40 - 5, 1e-3f) << "inactive rows take no room";
    EXPECT_NEAR(rows[2]->ScreenCorners()[0].x, CENTER.x - 150 + 10, 1e-3f);
    EXPECT_NEAR(rows[2]->Size().x, 280, 1e-3f);

    auto* panel = AddRect(canvasNode, "grid", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
    auto* grid = panel->GetNode()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 20});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    grid->SetChildAlignment(TextAnchor::UpperCenter);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(AddRect(panel->GetNode(), "cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}));
    UiRenderer::Build(list);
    // Three cells of 100 and two gaps of 10 take 320, so centring puts the first cell 160 left of
    // the middle, not at the panel's edge.
    const float left = CENTER.x - (3 * 100 + 2 * 10) / 2.0f;
    EXPECT_NEAR(cells[0]->ScreenCorners()[1].x, left, 1e-3f);
    EXPECT_NEAR(cells[0]->ScreenCorners()[1].y, CENTER.y + 200, 1e-3f);
    // With three columns the fifth cell falls in the second row and second column: 100 + 10 to the
    // right and 50 + 20 down.
    EXPECT_NEAR(cells[4]->ScreenCorners()[1].x, left + 110, 1e-3f);
    EXPECT_NEAR(cells[4]->ScreenCorners()[1].y, CENTER.y + 200 - 70, 1e-3f);
    // The grid's cell size replaces the 1 x 1 the cell was made with.
    EXPECT_NEAR(cells[4]->Size().x, 100, 1e-3f);
}

TEST_F(HitTest, FilledImagesCoverTheirShareOfTheRectangle) {
    Image* bar = AddImage(canvasNode, "bar", {200, 100});
    bar->SetType(Image::Type::Filled);
    // Adds up the triangles of the draw list, each half the cross product of two of its sides.
    // Taking the absolute value makes the winding irrelevant, but triangles that overlap would
    // count twice.
    const auto area = [&] {
        UiDrawList list;
        UiRenderer::Build(list);
        float total = 0.0f;
        const auto& v = list.Vertices();
        const auto& idx = list.Indices();
        for (size_t i = 0; i < idx.size(); i += 3) {
            const glm::vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
            total += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return total;
    };
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
    };
    for (const Case& c :
         {Case{Image::FillMethod::Horizontal, 0, 0.3f}, Case{Image::FillMethod::Horizontal, 1, 0.3f},
          Case{Image::FillMethod::Vertical, 0, 0.75f}, Case{Image::FillMethod::Radial360, 0, 0.5f},
          Case{Image::FillMethod::Radial360, 2, 0.125f}, Case{Image::FillMethod::Radial360, 1, 1.0f},
          Case{Image::FillMethod::Radial360, 3, 0.0f}}) {
        bar->SetFillMethod(c.method);
        bar->SetFillOrigin(c.origin);
        bar->SetFillAmount(c.amount);
        // The full bar is 200 x 100 = 20000, so 0.3 covers 6000. A radial fill matches its share
        // at a half by symmetry, but not at an eighth: on this wide bar 45 degrees cover 1250 and
        // not 2500.
        float expected = 20000.0f * c.amount;
        if (c.method == Image::FillMethod::Radial360 && c.origin == 2 && c.amount == 0.125f)
            expected = 0.5f * 50 * 50; // 45 degrees clockwise from the top centre: a triangle to the top edge
        EXPECT_NEAR(area(), expected, 1.0f)
            << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
    }
}

TEST_F(HitTest, AMissingSpriteIsLoggedAndDrawsNothing) {
    LogCapture log;
    Image* icon = AddImage(canvasNode, "icon", {64, 64});
    // No such file exists, so the refusal comes at once and not at the first draw.
    EXPECT_FALSE(icon->SetSprite("UI", "no_such_sprite"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite is null UI/no_such_sprite"));
    UiDrawList list;
    UiRenderer::Build(list);
    // A missing sprite is kept apart from no sprite at all: the first draws nothing, the second a
    // plain quad in the image's colour.
    EXPECT_EQ(list.QuadCount(), 0u);
    icon->SetSprite(SpritePtr{}); // cleared on purpose: a flat colour again
    UiRenderer::Build(list);
    EXPECT_EQ(list.QuadCount(), 1u);
}
