// UI canvases held over 3D points: where they land on the screen, when they hide, how they scale,
// which of two overlapping ones is in front, and that their buttons take taps like any other.

#include "UiTestSupport.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateStore.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/WorldAnchor.h"
#include "support/TestSupport.h"

#include <cmath>
#include <fstream>

using namespace engine;
using namespace ui_test;

namespace {

// A camera at the origin looking along +z; the screen is 750 × 1334, so one canvas unit is a pixel.
class WorldAnchorTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvasNode->SetActive(false); // the fixture's screen canvas stays out of the way
        Node* cameraNode = Node::Create("Camera");
        cameraNode->SetTag("MainCamera");
        camera = cameraNode->AddComponent<Camera>();
        camera->SetFieldOfView(60.0f);
        camera->SetClipPlanes(0.3f, 500.0f);
    }

    struct Label {
        Node* pin;
        WorldAnchor* anchor;
        Image* image;
    };
    // A 3D node at `at` holding a world canvas of `size` with one image filling it.
    Label Pin(const std::string& name, glm::vec3 at, glm::vec2 size = {100, 60}) {
        Node* pin = Node::Create(name);
        pin->SetPosition(at);
        auto* anchor = pin->AddComponent<WorldAnchor>();
        pin->GetOrAddComponent<RectTransform>()->SetSizeDelta(size);
        Image* image = AddImage(pin, "image", size);
        return {pin, anchor, image};
    }
    static glm::vec2 Center(const Image* image) { return image->Rect()->ScreenCenter(); }
    static glm::vec2 Extent(const Image* image) {
        const auto corners = image->Rect()->ScreenCorners();
        return corners[2] - corners[0];
    }
    static size_t DrawnQuads() {
        UiDrawList list;
        UiRenderer::Build(list);
        return list.Vertices().size() / 4;
    }

    Camera* camera = nullptr;
};

} // namespace

TEST_F(WorldAnchorTest, TheCanvasStandsWhereTheCameraSeesItsPointAndFollowsIt) {
    Label label = Pin("pin", {0, 0, 10});
    EXPECT_NEAR(Center(label.image).x, 375.0f, 0.01f);
    EXPECT_NEAR(Center(label.image).y, 667.0f, 0.01f);
    EXPECT_NEAR(Extent(label.image).x, 100.0f, 0.01f); // unscaled: its own size in canvas units

    // Off to the right and up: the camera's own projection, read back from the drawn rectangle.
    label.pin->SetPosition({2, 3, 10});
    glm::vec3 expected = camera->WorldToScreenPoint({2, 3, 10});
    EXPECT_NEAR(Center(label.image).x, expected.x, 0.01f);
    EXPECT_NEAR(Center(label.image).y, expected.y, 0.01f);
    // tan(30°) × 10 is half the visible height at that depth.
    EXPECT_NEAR(expected.y, 667.0f + 3.0f / (std::tan(glm::radians(30.0f)) * 10.0f) * 667.0f, 0.05f);

    // The offset is in world units above the node; a camera move is seen at once.
    label.anchor->SetOffset({0, -3, 0});
    EXPECT_NEAR(Center(label.image).y, 667.0f, 0.01f);
    camera->GetNode()->SetPosition({2, 0, 0});
    EXPECT_NEAR(Center(label.image).x, 375.0f, 0.01f);

    // A target elsewhere takes over from the anchor's own node.
    Node* other = Node::Create("other");
    other->SetPosition({2, 3, 20});
    label.anchor->SetTarget(other);
    label.anchor->SetOffset({});
    EXPECT_NEAR(Center(label.image).x, 375.0f, 0.01f);
    EXPECT_NEAR(Center(label.image).y, camera->WorldToScreenPoint({2, 3, 20}).y, 0.01f);
}

TEST_F(WorldAnchorTest, HiddenBehindTheCameraAndWhollyOffScreenButNotWhenPartlyOn) {
    Label label = Pin("pin", {0, 0, 10});
    ASSERT_EQ(DrawnQuads(), 1u);
    ASSERT_EQ(EventSystem::Raycast({375, 667}), label.image);

    // Straight behind: a projection would mirror it onto the screen; it must not show at all.
    label.pin->SetPosition({0, 0, -10});
    EXPECT_FALSE(label.anchor->Place().visible);
    EXPECT_EQ(DrawnQuads(), 0u);
    EXPECT_EQ(EventSystem::Raycast({375, 667}), nullptr);
    EXPECT_TRUE(Canvas::RootCanvases().empty());

    // Half the visible width at depth 10 is about 3.25 units (aspect 0.562): at x = 3.35 the centre
    // is just off the right edge, but half of the 100-pixel panel still shows.
    label.pin->SetPosition({3.35f, 0, 10});
    ASSERT_GT(camera->WorldToScreenPoint({3.35f, 0, 10}).x, 750.0f);
    EXPECT_TRUE(label.anchor->Place().visible);
    EXPECT_EQ(DrawnQuads(), 1u);
    label.pin->SetPosition({6, 0, 10});
    EXPECT_FALSE(label.anchor->Place().visible);
    EXPECT_EQ(DrawnQuads(), 0u);

    // Back in view it shows again without anything else being done.
    label.pin->SetPosition({0, 0, 10});
    EXPECT_EQ(DrawnQuads(), 1u);

    // No camera, no place on the screen.
    camera->SetEnabled(false);
    EXPECT_EQ(DrawnQuads(), 0u);
}

TEST_F(WorldAnchorTest, ScalesWithDistanceWithinItsLimitsAndWithTheNodesScale) {
    Label label = Pin("pin", {0, 0, 20});
    label.anchor->SetScaleWithDistance(true);
    label.anchor->SetReferenceDistance(20.0f);
    label.anchor->SetScaleLimits(0.5f, 1.5f);
    EXPECT_NEAR(Extent(label.image).x, 100.0f, 0.01f);
    label.pin->SetPosition({0, 0, 40});
    EXPECT_NEAR(Extent(label.image).x, 50.0f, 0.01f);
    label.pin->SetPosition({0, 0, 100}); // would be 0.2: held at the lower limit
    EXPECT_NEAR(Extent(label.image).x, 50.0f, 0.01f);
    label.pin->SetPosition({0, 0, 5}); // would be 4: held at the upper limit
    EXPECT_NEAR(Extent(label.image).x, 150.0f, 0.01f);

    // A bad pair is refused and the old limits stay.
    label.anchor->SetScaleLimits(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(label.anchor->MaxScale(), 1.5f);

    // Following the node's scale: a pop that shrinks its node shrinks the label with it.
    label.pin->SetPosition({0, 0, 20});
    label.anchor->SetFollowNodeScale(true);
    label.pin->SetLocalScale(glm::vec3(0.5f));
    EXPECT_NEAR(Extent(label.image).x, 50.0f, 0.01f);
    label.pin->SetLocalScale(glm::vec3(0.0f)); // shrunk away: nothing to draw or tap
    EXPECT_FALSE(label.anchor->Place().visible);
}

TEST_F(WorldAnchorTest, TheNearerOfTwoOverlappingCanvasesIsInFrontWhateverTheCreationOrder) {
    Label near = Pin("near", {0, 0, 8});
    Label far = Pin("far", {0, 0, 30});
    EXPECT_EQ(EventSystem::Raycast({375, 667}), near.image);
    auto roots = Canvas::RootCanvases();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetNode(), far.pin); // drawn first, behind
    EXPECT_EQ(roots[1]->GetNode(), near.pin);

    // The platform turns and the two swap places in depth: so does the drawing.
    near.pin->SetPosition({0, 0, 40});
    EXPECT_EQ(EventSystem::Raycast({375, 667}), far.image);
    EXPECT_EQ(Canvas::RootCanvases()[1]->GetNode(), far.pin);

    // At one depth the order is the creation order, the same every frame.
    near.pin->SetPosition({0, 0, 30});
    for (int frame = 0; frame < 3; ++frame) {
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(Canvas::RootCanvases()[1]->GetNode(), far.pin);
    }

    // The screen's own canvases (the HUD, windows) stay in front of every world canvas.
    canvasNode->SetActive(true);
    Image* hud = AddImage(canvasNode, "hud", {40, 40});
    EXPECT_EQ(EventSystem::Raycast({375, 667}), hud);
    EXPECT_EQ(Canvas::RootCanvases().back(), canvas);
}

TEST_F(WorldAnchorTest, ATapOnTheAnchoredButtonClicksItThroughTheEventSystem) {
    Label label = Pin("pin", {1, -1, 12}, {160, 80});
    int clicks = 0;
    label.image->GetNode()->AddComponent<Button>()->OnClick().AddListener([&clicks] { ++clicks; });
    const glm::vec2 at = glm::vec2(camera->WorldToScreenPoint({1, -1, 12}));

    Tap(at + glm::vec2(70, 30)); // inside the 160 × 80 button, near its corner
    EXPECT_EQ(clicks, 1);
    Tap(at + glm::vec2(90, 0)); // just beside it
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EventSystem::IsPointerOverUi());

    // Hidden (behind the camera) it takes no taps, even where it would project.
    label.pin->SetPosition({-1, 1, -12});
    Tap(at);
    EXPECT_EQ(clicks, 1);
    // Its node deactivated, likewise.
    label.pin->SetPosition({1, -1, 12});
    label.pin->SetActive(false);
    Tap(at);
    EXPECT_EQ(clicks, 1);
    label.pin->SetActive(true);
    Tap(at);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WorldAnchorTest, ATemplateSetsItsFieldsAndFindsItsTarget) {
    testing_support::TempDir dir;
    Paths::SetAssetsDir(dir.Path());
    std::filesystem::create_directories(dir.Path() / "Prefab");
    std::ofstream(dir.Path() / "Prefab/Pin.json") << R"({"name": "Pin", "position": [0, 0, 10], "children": [
        {"name": "Label", "rect": {"size": [200, 50], "pivot": [0.5, 0]},
         "components": [{"type": "WorldAnchor", "target": "Head", "offset": [0, 0.5, 0],
                         "scaleWithDistance": true, "referenceDistance": 15, "scaleLimits": [0.25, 2],
                         "followNodeScale": true, "sortingOrder": -5}],
         "children": [{"name": "Head", "position": [0, 2, 0]}]}]})";
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    TemplateStore store(registry);
    std::string error;
    Node* pin = store.Instantiate("Prefab/Pin", nullptr, &error);
    ASSERT_NE(pin, nullptr) << error;
    Node* label = pin->Find("Label");
    auto* anchor = label->GetComponent<WorldAnchor>();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->Target(), pin->Find("Label/Head"));
    EXPECT_EQ(anchor->Offset(), glm::vec3(0, 0.5f, 0));
    EXPECT_TRUE(anchor->ScaleWithDistance());
    EXPECT_FLOAT_EQ(anchor->ReferenceDistance(), 15.0f);
    EXPECT_FLOAT_EQ(anchor->MinScale(), 0.25f);
    EXPECT_FLOAT_EQ(anchor->MaxScale(), 2.0f);
    EXPECT_TRUE(anchor->FollowNodeScale());
    ASSERT_NE(label->GetComponent<Canvas>(), nullptr); // added by the anchor
    EXPECT_EQ(label->GetComponent<Canvas>()->SortingOrder(), -5);
    const WorldAnchor::Placement place = anchor->Place();
    ASSERT_TRUE(place.visible);
    EXPECT_NEAR(place.screen.y, camera->WorldToScreenPoint({0, 2.5f, 10}).y, 0.01f);
    EXPECT_NEAR(place.scale, 1.5f, 1e-4f); // 15 / depth 10
}
