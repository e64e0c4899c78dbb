// A template with a wrong field fails whole: one error naming the file, the node, the component
// and the field, and nothing of the half-built tree is left in the scene.

#include "TemplateFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"

using namespace engine;

namespace {

// One row of the table below: a fragment of template JSON holding a single mistake, and the
// message it must produce.
struct BadField {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    const char* node; // the keys of the failing node "Bad", besides its name
    // The message from the component or rect onwards. The test puts the file and node path in
    // front, so a row does not repeat them.
    const char* expected;
};

// The fixture supplies the store, the scene and the file writing, and WithParamInterface adds the
// row, so each row runs as a test with a fixture of its own.
class BadFieldTest : public template_test::TemplateFixture, public ::testing::WithParamInterface<BadField> {};
// Kept apart from BadFieldTest because a TEST_F receives no parameter.
class MisspeltFieldTest : public template_test::TemplateFixture {};

} // namespace

TEST_P(BadFieldTest, FailsNamingTheFieldAndLeavesNothingBehind) {
    // The row's keys are pasted after the name of the "Bad" node, so they carry no outer braces.
    // RectVector, for example, yields {"name": "Bad", "rect": {"anchorMin": [1]}}.
    const BadField& c = GetParam();
    // Canvas, panel and a finished sibling are built before the bad node is reached.
    Write("ui/Win_Bad.json", std::string(R"({"name": "Win_Bad", "components": [{"type": "Canvas"}],
        "children": [{"name": "BG", "rect": {"stretch": true}, "components": [{"type": "Image"}],
          "children": [{"name": "done", "components": [{"type": "Text", "text": "ok"}]},
                       {"name": "Bad", )") +
                                 c.node + "}]}]}");
    // The holder is created before the counts are taken, so it belongs to the baseline and the
    // numbers must match exactly afterwards.
    Node* holder = Node::Create("Holder");
    const size_t nodesBefore = SceneNodes();
    const size_t componentsBefore = engine.GetScene().LiveComponentCount();
    // Capture starts just before the call, so the errors counted below come from this one attempt.
    LogCapture log;
    std::string error;
    EXPECT_EQ(store.Instantiate("ui/Win_Bad", holder, &error), nullptr);
    // For RectVector the full text begins "ui/Win_Bad.json: Win_Bad/BG/Bad: rect: 'anchorMin' must
    // be an array of 2 numbers". The node path runs from the template's root and leaves out the
    // holder.
    const std::string expected = std::string("ui/Win_Bad.json: Win_Bad/BG/Bad: ") + c.expected;
    // Position 0 means that the message has to start with the expected text, while more may follow
    // it.
    EXPECT_EQ(error.find(expected), 0u) << error;
    // The caller gets the error through the pointer and the log gets it too, but once: the parents
    // Win_Bad and BG must not report it again as the failure passes up through them.
    EXPECT_EQ(log.Count(LogLevel::Error, expected), 1u);
    EXPECT_EQ(SceneNodes(), nodesBefore);
    // Counting components as well as nodes catches one that outlives its node, such as the Canvas,
    // Image or Text built before the failure.
    EXPECT_EQ(engine.GetScene().LiveComponentCount(), componentsBefore);
    // The scene counts alone would not show a root still listed as a child of the holder.
    EXPECT_EQ(holder->ChildCount(), 0u);
}

// Some rows hold a value of the wrong kind, others values that clash. The best fit [30, 12] has
// its minimum above its maximum, a capsule of radius 1 needs a height of at least 2 but gets 1,
// and a far distance of 60 is fine in itself but has no shape to work on. The origin "Left" is
// refused because a vertical fill takes only Bottom or Top. Of the button targets, "Icon" does not
// exist, while "Label" exists but has nothing to draw. A new row needs the exact message,
// including the order of any listed choices.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadFieldTest,
    ::testing::Values(
        BadField{"TextSize", R"("components": [{"type": "Text", "fontSize": "big"}])",
                 "component 'Text': 'fontSize' must be a whole number"},
        BadField{
            "TextAlignment", R"("components": [{"type": "Text", "alignment": "Middle"}])",
            "component 'Text': 'alignment' must be one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, "
            "MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight (not 'Middle')"},
        BadField{"TextBestFit", R"("components": [{"type": "Text", "bestFit": [30, 12]}])",
                 "component 'Text': 'bestFit' must be true, false or [min size, max size]"},
        BadField{"ImageColor", R"("components": [{"type": "Image", "color": [1, "x", 0]}])",
                 "component 'Image': 'color' must be a colour"},
        BadField{"ImageHexColor", R"("components": [{"type": "Image", "color": "#GG0000"}])",
                 "component 'Image': 'color' must be a colour"},
        BadField{"ImageType", R"("components": [{"type": "Image", "imageType": "Tiled"}])",
                 "component 'Image': 'imageType' must be one of Simple, Sliced, Filled (not 'Tiled')"},
        BadField{"ImageFillOrigin",
                 R"("components": [{"type": "Image", "fillMethod": "Vertical", "fillOrigin": "Left"}])",
                 "component 'Image': 'fillOrigin' must be one of Bottom, Top (not 'Left')"},
        BadField{"ImageSprite", R"("components": [{"type": "Image", "sprite": "panel"}])",
                 "component 'Image': 'sprite' must be \"atlas/name\""},
        BadField{"CanvasMatch", R"("components": [{"type": "Canvas", "matchWidthOrHeight": 2}])",
                 "component 'Canvas': 'matchWidthOrHeight' must be between 0 and 1"},
        BadField{"GroupAlpha", R"("components": [{"type": "CanvasGroup", "alpha": "half"}])",
                 "component 'CanvasGroup': 'alpha' must be a number"},
        BadField{"ButtonTargetMissing",
                 R"("components": [{"type": "Button", "target": "Icon"}], "children": [{"name": "Label"}])",
                 "component 'Button': 'target' names no node ('Icon' under the button)"},
        BadField{"ButtonTargetNotAGraphic",
                 R"("components": [{"type": "Button", "target": "Label"}], "children": [{"name": "Label"}])",
                 "component 'Button': 'target' node 'Label' has no image or text"},
        BadField{"AnchorDistance", R"("components": [{"type": "WorldAnchor", "referenceDistance": 0}])",
                 "component 'WorldAnchor': 'referenceDistance' must be above 0"},
        BadField{"AnchorTarget", R"("components": [{"type": "WorldAnchor", "target": "Pin"}])",
                 "component 'WorldAnchor': 'target' names no node ('Pin' under the anchor)"},
        BadField{"GridConstraint", R"("components": [{"type": "GridLayoutGroup", "constraintCount": 0}])",
                 "component 'GridLayoutGroup': 'constraintCount' must be at least 1"},
        BadField{"RectVector", R"("rect": {"anchorMin": [1]})",
                 "rect: 'anchorMin' must be an array of 2 numbers"},
        BadField{"RectMixed", R"("rect": {"stretch": true, "sizeDelta": [10, 10]})",
                 "rect: 'stretch' cannot be combined with 'sizeDelta'"},
        BadField{"RectHalfOffsets", R"("rect": {"offsetMin": [0, 0]})",
                 "rect: 'offsetMin' needs both 'offsetMin' and 'offsetMax'"},
        BadField{"MeshPrimitive", R"("components": [{"type": "MeshRenderer", "primitive": "torus"}])",
                 "component 'MeshRenderer': 'primitive' must be one of box, cylinder, cone, sphere, capsule, "
                 "plane "
                 "(not 'torus')"},
        BadField{
            "MeshCapsule",
            R"("components": [{"type": "MeshRenderer", "primitive": "capsule", "radius": 1, "height": 1}])",
            "component 'MeshRenderer': 'height' must be at least twice the 'radius'"},
        BadField{"MeshRadius",
                 R"("components": [{"type": "MeshRenderer", "primitive": "sphere", "radius": 0}])",
                 "component 'MeshRenderer': 'radius' must be at least 0.0001"},
        BadField{"MeshFarDistance",
                 R"("components": [{"type": "MeshRenderer", "primitive": "sphere", "farDistance": 0}])",
                 "component 'MeshRenderer': 'farDistance' must be at least 0.0001"},
        BadField{"MeshFarWithoutShape", R"("components": [{"type": "MeshRenderer", "farDistance": 60}])",
                 "component 'MeshRenderer': 'farDistance' needs 'parts' or 'primitive' to make the far mesh of"},
        BadField{"CameraClip", R"("components": [{"type": "Camera", "nearClip": 10, "farClip": 5}])",
                 "component 'Camera': 'nearClip' must leave 'nearClip' below 'farClip'"},
        BadField{"ColliderTrigger", R"("components": [{"type": "BoxCollider", "isTrigger": "yes"}])",
                 "component 'BoxCollider': 'isTrigger' must be true or false"},
        BadField{"ColliderSize", R"("components": [{"type": "BoxCollider", "size": [1, 2]}])",
                 "component 'BoxCollider': 'size' must be an array of 3 numbers"},
        BadField{"CapsuleAxis", R"("components": [{"type": "CapsuleCollider", "direction": "W"}])",
                 "component 'CapsuleCollider': 'direction' must be one of X, Y, Z (not 'W')"},
        BadField{"NavCell", R"("components": [{"type": "NavSurface", "cellSize": 0}])",
                 "component 'NavSurface': 'cellSize' must be at least 0.0001"},
        BadField{"NavShapeKind", R"("components": [{"type": "NavShape", "kind": "Wall"}])",
                 "component 'NavShape': 'kind' must be one of Walkable, Obstacle (not 'Wall')"},
        BadField{"NavAgentSpeed", R"("components": [{"type": "NavAgent", "maxSpeed": -1}])",
                 "component 'NavAgent': 'maxSpeed' must be at least 0"},
        BadField{
            "AnimatorSpeed",
            R"("components": [{"type": "Animator", "controller": {"clips": [{"name": "idle", "length": 1}],
                    "states": [{"name": "Idle", "clip": "idle"}]}, "speed": "fast"}])",
            "component 'Animator': 'speed' must be a number"},
        BadField{"ParticleBursts", R"("components": [{"type": "ParticleEffect", "bursts": [[0, "many"]]}])",
                 "component 'ParticleEffect': 'bursts' must be [[time, count], …]"}),
    [](const ::testing::TestParamInfo<BadField>& param) { return param.param.name; });

// A misspelt field is not an error, but it must not pass unnoticed either.
TEST_F(MisspeltFieldTest, AnimatorAndParticleFieldsWarnAndAreIgnored) {
    // The rest of the template is valid, so the misspelt "sped" and "gravty" are the only things
    // to complain about.
    Write("Prefab/Pop.json", R"({"name": "Pop", "components": [
        {"type": "Animator", "controller": {"clips": [{"name": "idle", "length": 1}],
         "states": [{"name": "Idle", "clip": "idle"}]}, "sped": 2},
        {"type": "ParticleEffect", "gravty": [0, -9, 0]}]})");
    LogCapture log;
    Node* pop = store.Instantiate("Prefab/Pop");
    // Unlike a wrong value, an unknown key must not stop the build. The assertion also guards the
    // pointer used below.
    ASSERT_NE(pop, nullptr);
    // The warning carries the same file, node and component prefix as the errors, so a typing
    // mistake can be found just as easily.
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Prefab/Pop.json: Pop: component 'Animator': unknown field 'sped' ignored"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "Prefab/Pop.json: Pop: component 'ParticleEffect': unknown field 'gravty' ignored"));
    const Animator* animator = pop->GetComponent<Animator>();
    const ParticleEffect* effect = pop->GetComponent<ParticleEffect>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(effect, nullptr);
    // Speed 1 and zero gravity are what the components hold when the field is absent, so neither
    // the 2 nor the -9 was taken over from a similar name.
    EXPECT_EQ(animator->Speed(), 1.0f);
    EXPECT_EQ(effect->Settings().gravity, glm::vec3(0.0f));
}
