// What the screen query says a player can see, read and tap.

#include "engine/ui/ScreenQuery.h"
#include "UiTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace ui_test;

namespace {

// Builds the tree Canvas/Panel/Btn/Label on the 750 × 1334 screen, where one canvas unit is one
// pixel. The tests change one state at a time and put it back before the next, so each failed
// query has a single cause.
class ScreenQueryTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        panel = AddImage(canvasNode, "Panel", {400, 400})->GetNode();
        button = AddImage(panel, "Btn", {200, 100}, {0, 100})->GetNode()->AddComponent<Button>();
        label = AddImage(button->GetNode(), "Label", {200, 100})->GetNode();
        // AddImage serves here for its rectangle. With the image switched off, the Text added next
        // is the node's one enabled graphic.
        label->GetComponent<Image>()->SetEnabled(false);
        label->AddComponent<Text>()->SetText("Buy");
    }
    Node* panel = nullptr;
    Button* button = nullptr;
    Node* label = nullptr;
};

TEST_F(ScreenQueryTest, VisibleMeansActiveOnScreenAndNotFadedOut) {
    Node* node = button->GetNode();
    EXPECT_TRUE(ScreenQuery::IsVisible(*node));
    const auto rect = ScreenQuery::Rect(*node);
    ASSERT_TRUE(rect);
    // The panel's centre is the screen's, (375, 667). The button sits 100 higher at (375, 767),
    // and half of 200 × 100 either way gives 275..475 by 717..817.
    EXPECT_EQ(rect->min, glm::vec2(275, 717));
    EXPECT_EQ(rect->max, glm::vec2(475, 817));
    EXPECT_EQ(*ScreenQuery::TapPoint(*node), glm::vec2(375, 767));

    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    EXPECT_FALSE(ScreenQuery::IsVisible(*node));
    group->SetAlpha(1.0f);
    // The button's centre goes to 667 + 2000 = 2667, far above the screen's top at 1334, while the
    // node itself stays active.
    node->SetLocalPosition({0, 2000, 0}); // scrolled off the top
    EXPECT_FALSE(ScreenQuery::IsVisible(*node));
    node->SetLocalPosition({0, 100, 0});
    panel->SetActive(false);
    EXPECT_FALSE(ScreenQuery::IsVisible(*node));
    EXPECT_FALSE(ScreenQuery::IsActive(*node));
    panel->SetActive(true);
    // The panel is active again by now, so the disabled canvas alone must hide the button.
    canvasNode->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(ScreenQuery::IsVisible(*node));
}

TEST_F(ScreenQueryTest, InteractableFollowsTheButtonAndTheCanvasGroups) {
    Node* node = button->GetNode();
    EXPECT_TRUE(ScreenQuery::IsInteractable(*node));
    button->SetInteractable(false);
    EXPECT_FALSE(ScreenQuery::IsInteractable(*node));
    button->SetInteractable(true);
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(ScreenQuery::IsInteractable(*node));
    group->SetInteractable(true);
    // Interactable is restored first, so this shows that a group letting raycasts through is
    // enough to make its button untappable.
    group->SetBlocksRaycasts(false);
    EXPECT_FALSE(ScreenQuery::IsInteractable(*node));
}

TEST_F(ScreenQueryTest, FrontmostIsFalseUnderACoveringGraphic) {
    Node* node = button->GetNode();
    EXPECT_TRUE(ScreenQuery::IsFrontmostAt(*node)); // its own label does not cover it
    // A later sibling of the panel that fills the whole screen, so it lies in front of the button
    // at its tap point.
    Image* cover = AddImage(canvasNode, "Dimmer", {750, 1334});
    EXPECT_FALSE(ScreenQuery::IsFrontmostAt(*node));
    // Still drawn in front, but no longer a raycast target, so it stops counting as a cover.
    cover->SetRaycastTarget(false);
    EXPECT_TRUE(ScreenQuery::IsFrontmostAt(*node));
}

TEST_F(ScreenQueryTest, ShownTextIsTheFirstActiveLabelAtOrUnderTheNode) {
    EXPECT_EQ(ScreenQuery::ShownText(*button->GetNode()), "Buy");
    // A disabled Text is passed over although its node stays active; the search goes on to the
    // next label under the button.
    label->GetComponent<Text>()->SetEnabled(false);
    Node* price = AddImage(button->GetNode(), "Price", {100, 50})->GetNode();
    price->AddComponent<Text>()->SetText("1.5K");
    EXPECT_EQ(ScreenQuery::ShownText(*button->GetNode()), "1.5K");
    price->SetActive(false);
    // With one label disabled and the other on an inactive node, the answer is nullopt, not an
    // empty string.
    EXPECT_EQ(ScreenQuery::ShownText(*button->GetNode()), std::nullopt);
}

// Nodes outside a canvas have no UI rectangle, so the box collider's size is projected instead.
// The camera stays at the origin looking along +z, which puts a box at z = 10 in the middle of the
// screen. It counts as interactable without a Button.
TEST_F(ScreenQueryTest, SceneNodesAreMeasuredByTheirColliderThroughTheMainCamera) {
    Node* cameraNode = Node::Create("Camera");
    cameraNode->SetTag("MainCamera");
    cameraNode->AddComponent<Camera>();
    Node* box = Node::Create("Box");
    box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    box->SetLocalPosition({0, 0, 10});
    const auto point = ScreenQuery::TapPoint(*box);
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x, 375.0f, 0.01f);
    EXPECT_NEAR(point->y, 667.0f, 0.01f);
    EXPECT_TRUE(ScreenQuery::IsVisible(*box));
    EXPECT_TRUE(ScreenQuery::IsInteractable(*box));

    box->SetLocalPosition({0, 0, -10}); // behind the camera
    EXPECT_FALSE(ScreenQuery::TapPoint(*box));
    EXPECT_FALSE(ScreenQuery::IsVisible(*box));
    // With neither a UI rectangle nor a collider there is nothing to measure, so no rectangle
    // comes back.
    EXPECT_FALSE(ScreenQuery::Rect(*Node::Create("Empty")));
}

TEST_F(ScreenQueryTest, FindWalksNamesAndReportsWhereItStopped) {
    EXPECT_EQ(ScreenQuery::Find("Canvas/Panel/Btn/Label").node, label);
    label->SetActive(false); // inactive nodes are found too
    EXPECT_EQ(ScreenQuery::Find("Canvas/Panel/Btn/Label").node, label);
    // The message names the deepest node reached and lists its children, so a mistyped path can be
    // corrected from the error alone.
    EXPECT_EQ(ScreenQuery::Find("Canvas/Panel/Btn/Price").error,
              "no node 'Price' under Canvas/Panel/Btn (children: Label)");
    EXPECT_EQ(ScreenQuery::Find("Canvas/Panel/Btn/Label/X").error,
              "no node 'X' under Canvas/Panel/Btn/Label (no children)");
    EXPECT_EQ(ScreenQuery::Find("Canvas//Btn").error, "'Canvas//Btn' is not a node path (empty segment)");
    // The panel then has 31 children, Btn and Row0 to Row29. "7 more" means that 24 are listed,
    // ending with Row22.
    for (int i = 0; i < 30; ++i)
        Node::Create("Row" + std::to_string(i), panel);
    const std::string many = ScreenQuery::Find("Canvas/Panel/Row99").error;
    EXPECT_NE(many.find("Btn, Row0, Row1"), std::string::npos) << many;
    EXPECT_NE(many.find(", and 7 more)"), std::string::npos) << many;
}

} // namespace
