// Scene objects written as templates: meshes from primitives shared between instances, a camera
// found as the main one, trigger volumes that report a moving body, and a platform whose
// navigation mesh builds from its template's shapes.

#include "TemplateFixture.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavShape.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MovingBody.h"
#include "engine/physics/TriggerListener.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Camera.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Counts the contacts of its own node's colliders.
struct ContactCount : Component, TriggerListener {
    // These count calls and not bodies inside: a body that came in and left again leaves both at
    // 1.
    int enters = 0, exits = 0;
    std::string lastOther;
    // The first collider is the one on this node and the second the one that touched it, so the
    // name kept is the visitor's. It is copied into a string of its own, which lets a test read it
    // after the contact is over.
    void OnTriggerEnter(Collider&, Collider& other) override {
        ++enters;
        lastOther = other.GetNode()->Name();
    }
    void OnTriggerExit(Collider&, Collider&) override { ++exits; }
};

// The root's trigger box spans x -2 to 2, y 0 to 2 and z -2 to 2, and the crossing test works out
// its steps from these numbers. The children cover what the root leaves out: a camera, a renderer
// made transparent by its colour's alpha, another made so by its field, and solid colliders. The
// mixed spellings "box", "Sphere" and "cylinder" are all expected to name primitives.
const char* TILE = R"({
  "name": "Tile", "tag": "Ground",
  "components": [
    {"type": "MeshRenderer", "primitive": "box", "size": [4, 0.2, 4], "color": [0.2, 0.6, 0.2, 1],
     "gradient": ["#000000", [1, 1, 1]], "flat": false},
    {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 4]},
    {"type": "ContactCount"}],
  "children": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 10, -10],
     "components": [{"type": "Camera", "fieldOfView": 40, "nearClip": 0.5, "farClip": 300}]},
    {"name": "Stone", "position": [1, 0, 1],
     "components": [{"type": "MeshRenderer", "primitive": "Sphere", "radius": 0.3, "segments": 6, "rings": 4,
                     "color": [0.5, 0.5, 0.5, 0.5]},
                    {"type": "SphereCollider", "center": [0, 0.3, 0], "radius": 0.3}]},
    {"name": "Trunk",
     "components": [{"type": "MeshRenderer", "primitive": "cylinder", "radius": 0.4, "height": 3, "transparent": true},
                    {"type": "CapsuleCollider", "radius": 0.4, "height": 3, "direction": "z", "center": [0, 1.5, 0]}]}]
})";

// The box is 1 wide, so its faces lie 0.5 either side of the node's position. The entry step
// expected in the crossing test depends on that half width.
const char* MOVER = R"({"name": "Mover", "components": [
  {"type": "MovingBody"}, {"type": "BoxCollider", "size": [1, 1, 1]}]})";

class SceneTemplateTest : public template_test::TemplateFixture {
protected:
    // The base constructor has already registered the engine's components. ContactCount has to be
    // added before TILE is instantiated, because a type the registry does not know fails the whole
    // template.
    SceneTemplateTest() { registry.RegisterType<ContactCount>("ContactCount"); }
};

} // namespace

// Two instances of one template stay alive side by side, so what they share shows as equal
// pointers and what they own can be read from either.
TEST_F(SceneTemplateTest, MeshesCamerasAndCollidersTakeTheirFields) {
    Write("Prefab/Tile.json", TILE);
    Node* a = store.Instantiate("Prefab/Tile");
    Node* b = store.Instantiate("Prefab/Tile");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    auto* ground = a->GetComponent<MeshRenderer>();
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(ground->GetMesh(), nullptr);
    const Bounds& bounds = ground->GetMesh()->LocalBounds();
    // The template's size is the full edge length and not the half extent: 4 wide gives bounds 4
    // across.
    EXPECT_NEAR(bounds.Size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(bounds.Size().y, 0.2f, 1e-4f);
    EXPECT_NEAR(bounds.Size().z, 4.0f, 1e-4f);
    // Instances share one mesh, so they draw as one batch; the colour stays per renderer.
    auto* other = b->GetComponent<MeshRenderer>();
    ASSERT_NE(other, nullptr);
    // Pointers are compared, not contents: two equal meshes built separately would fail here.
    EXPECT_EQ(other->GetMesh(), ground->GetMesh());
    EXPECT_EQ(ground->Color(), glm::vec4(0.2f, 0.6f, 0.2f, 1.0f));
    // Alpha is 1 and the template has no "transparent" field, the two things that make the stone
    // and the trunk transparent below.
    EXPECT_FALSE(ground->IsTransparent());
    // The gradient runs from black at the bottom to white at the top.
    for (const MeshVertex& v : ground->GetMesh()->Vertices()) {
        // The box is 0.2 high, with its top above y = 0 and its bottom below, and its vertices lie
        // on one face or the other. The sign of y therefore picks the gradient's end, with no
        // values in between to expect.
        const float expected = v.position.y > 0.0f ? 1.0f : 0.0f;
        ASSERT_NEAR(v.color.r, expected, 1e-4f);
    }

    auto* stone = a->Find("Stone")->GetComponent<MeshRenderer>();
    ASSERT_NE(stone->GetMesh(), nullptr);
    // The template gives a radius, so the height is twice that: 2 * 0.3 = 0.6.
    EXPECT_NEAR(stone->GetMesh()->LocalBounds().Size().y, 0.6f, 1e-3f);
    EXPECT_TRUE(stone->IsTransparent()); // half alpha
    auto* trunk = a->Find("Trunk")->GetComponent<MeshRenderer>();
    ASSERT_NE(trunk->GetMaterial(), nullptr);
    EXPECT_TRUE(trunk->IsTransparent()); // forced, at full alpha
    EXPECT_NEAR(trunk->GetMesh()->LocalBounds().Size().y, 3.0f, 1e-4f);
    EXPECT_NE(trunk->GetMesh(), stone->GetMesh());

    // Both instances bring a camera tagged MainCamera. The one expected here belongs to the
    // instance made first.
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetNode(), a->Find("Camera"));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
    EXPECT_FLOAT_EQ(camera->NearClip(), 0.5f);
    EXPECT_FLOAT_EQ(camera->FarClip(), 300.0f);
    // The template says nothing of the projection, so this checks the default.
    EXPECT_FALSE(camera->Orthographic());

    auto* box = a->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The trigger flag, centre and size decide where contacts are reported, so they are compared
    // exactly and not within a tolerance.
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->Center(), glm::vec3(0, 1, 0));
    EXPECT_EQ(box->Size(), glm::vec3(4, 2, 4));
    auto* sphere = a->Find("Stone")->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    // The stone's collider has no "isTrigger" field and must come out solid, whatever the root's
    // collider says.
    EXPECT_FALSE(sphere->IsTrigger());
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.3f);
    EXPECT_EQ(sphere->Center(), glm::vec3(0, 0.3f, 0));
    auto* capsule = a->Find("Trunk")->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.4f);
    EXPECT_FLOAT_EQ(capsule->Height(), 3.0f);
    // The template writes the axis as the lower-case text "z", which has to become the enum value.
    EXPECT_EQ(capsule->Direction(), CapsuleCollider::Z);
}

// Baking joins several primitives into one mesh. The test checks that the joined mesh is shared
// between instances, and that a template whose parts cannot all be made yields no mesh on any try.
TEST_F(SceneTemplateTest, APartsTreeIsBakedOnceAndAFaultyOneFailsEveryTime) {
    // The trunk ends at y = 1 and the crown starts at 1.5. Either part alone is 2 high, so the 4.5
    // expected below can come only from both parts with the crown's position applied.
    Write("Prefab/Tree.json", R"({"name": "Tree", "components": [{"type": "MeshRenderer", "parts": [
      {"primitive": "cylinder", "radius": 0.2, "height": 2, "color": "#6B4A2B"},
      {"primitive": "sphere", "radius": 1, "segments": 8, "rings": 6, "position": [0, 2.5, 0], "color": "#2F6B2F"}]}]})");
    // The first part is valid and the second names an unknown primitive, so the error has to point
    // at index 1, counted from zero.
    Write("Prefab/Bad.json", R"({"name": "Bad", "components": [{"type": "MeshRenderer", "parts": [
      {"primitive": "cylinder", "radius": 0.2, "height": 2}, {"primitive": "teapot"}]}]})");
    Node* first = store.Instantiate("Prefab/Tree");
    Node* second = store.Instantiate("Prefab/Tree");
    ASSERT_TRUE(first && second);
    const auto* a = first->GetComponent<MeshRenderer>();
    const auto* b = second->GetComponent<MeshRenderer>();
    ASSERT_TRUE(a && b && a->GetMesh());
    EXPECT_EQ(a->GetMesh(), b->GetMesh()) << "every tree of the template shares the baked mesh";
    // The trunk stands centred on the node (-1 to 1), the crown tops out at 3.5.
    EXPECT_NEAR(a->GetMesh()->LocalBounds().Size().y, 4.5f, 1e-3f) << "trunk and crown, both baked";
    // The fault is found again on every instance, not hidden by what was baked before.
    for (int i = 0; i < 2; ++i) {
        // A new capture in each round means the second round's message must be logged by the
        // second instance and cannot be left over from the first.
        LogCapture log;
        Node* bad = store.Instantiate("Prefab/Bad");
        EXPECT_TRUE(log.Contains("parts[1]")) << i;
        // Two outcomes pass: no node at all, or a node whose renderer has no mesh. A mesh holding
        // just the good cylinder would fail.
        const auto* renderer = bad ? bad->GetComponent<MeshRenderer>() : nullptr;
        EXPECT_TRUE(!renderer || !renderer->GetMesh()) << i;
    }
}

// The body is moved by setting its position and the engine is stepped after each move, so contacts
// are found from where the body stands at each frame.
TEST_F(SceneTemplateTest, ATriggerTileReportsAMovingBodyPassingThrough) {
    Write("Prefab/Tile.json", TILE);
    Write("Prefab/Mover.json", MOVER);
    Node* tile = store.Instantiate("Prefab/Tile");
    Node* mover = store.Instantiate("Prefab/Mover");
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(mover->GetComponent<MovingBody>(), nullptr);
    auto* contacts = tile->GetComponent<ContactCount>();
    ASSERT_NE(contacts, nullptr);

    // Along x at the height of the tile's volume (y 0 to 2), from well outside to beyond it.
    mover->SetLocalPosition({-10, 1, -1.5f});
    // A frame before the crossing shows that creating and placing the body away from the tile
    // counts as no contact.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(contacts->enters, 0);
    // -1 stands for not entered yet. The test in the loop then keeps the first step at which an
    // entry was seen, and later steps leave it alone.
    int enteredAt = -1;
    // 41 steps of 0.5 take the centre from -10 to 10. A step of 0.5 is exact in floating point, so
    // the positions do not drift and the entry step can be compared exactly.
    for (int step = 0; step <= 40; ++step) {
        mover->SetLocalPosition({-10.0f + 0.5f * static_cast<float>(step), 1, -1.5f});
        engine.Frame(1.0 / 60.0);
        if (enteredAt < 0 && contacts->enters > 0)
            enteredAt = step;
    }
    // The 1-wide body first touches the 4-wide volume when its centre reaches x = -2.5.
    EXPECT_EQ(enteredAt, 15);
    // The body stays in the volume for many frames, so a count of 1 shows that entering is
    // reported once and not again on each frame.
    EXPECT_EQ(contacts->enters, 1);
    EXPECT_EQ(contacts->lastOther, "Mover");
    EXPECT_EQ(contacts->exits, 1); // gone out on the far side by x = 10
}

// The platform's fields are checked first, then the whole chain is run: build the mesh from the
// child shapes, search a path, and step frames until the worker arrives.
TEST_F(SceneTemplateTest, APlatformTemplateBuildsItsNavigationMeshAndItsWorkerWalksAroundTheMachine) {
    // The floor reaches z -5 to 5 and the machine z -4 to 4, which leaves a strip 1 wide at either
    // end. An agent of radius 0.3 needs 0.6 of it, so a larger radius or a longer machine could
    // close the way.
    Write("Prefab/Platform.json", R"({
      "name": "Platform",
      "components": [{"type": "NavSurface", "cellSize": 0.1, "agentRadius": 0.3, "agentMaxSlope": 30,
                      "queryExtents": [1, 2, 1]}],
      "children": [
        {"name": "Floor", "components": [{"type": "NavShape", "form": "Plane", "size": [20, 0, 10]}]},
        {"name": "Machine", "components": [{"type": "NavShape", "kind": "Obstacle", "center": [0, 1, 0],
                                            "size": [2, 2, 8]}]},
        {"name": "Worker", "position": [-6, 0, 0],
         "components": [{"type": "NavAgent", "maxSpeed": 4, "arrivalDistance": 0.1, "updateRotation": false}]}]
    })");
    Node* platform = store.Instantiate("Prefab/Platform");
    ASSERT_NE(platform, nullptr);
    auto* surface = platform->GetComponent<NavSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_FLOAT_EQ(surface->Settings().cellSize, 0.1f);
    EXPECT_FLOAT_EQ(surface->Settings().agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(surface->Settings().agentMaxSlope, 30.0f);
    EXPECT_EQ(surface->Settings().queryExtents, glm::vec3(1, 2, 1));
    auto* machine = platform->Find("Machine")->GetComponent<NavShape>();
    auto* floor = platform->Find("Floor")->GetComponent<NavShape>();
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(machine->GetKind(), NavShape::Kind::Obstacle);
    EXPECT_EQ(floor->GetForm(), NavShape::Form::Plane);
    auto* agent = platform->Find("Worker")->GetComponent<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->MaxSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(agent->ArrivalDistance(), 0.1f);
    EXPECT_FALSE(agent->UpdateRotation());
    // The template gives the agent no surface by name; it must find the one on its parent node.
    EXPECT_EQ(agent->GetSurface(), surface);

    // The order matters: the mesh must stand before a path can be searched on it, and the search
    // needs the destination set between the two.
    ASSERT_TRUE(surface->Build());
    // The worker starts at x = -6, so the straight line to this point runs along z = 0 through the
    // machine, which fills x -1 to 1.
    agent->SetDestination({6, 0, 0});
    ASSERT_TRUE(agent->SearchPath());
    // The machine spans z -4 to 4 across the straight line: the path turns round one of its ends.
    float widest = 0.0f;
    // The absolute value lets the path take either end of the machine, since both are equally far.
    // A path straight through would leave the result at 0.
    for (const glm::vec3& corner : agent->Corners())
        widest = std::max(widest, std::abs(corner.z));
    EXPECT_GE(widest, 4.0f);
    // 600 frames are 10 seconds, in which 4 units a second cover up to 40 units, while the way
    // round is roughly 15. The bound ends the test with a failure if the agent gets stuck.
    for (int frame = 0; frame < 600 && !agent->ReachedDestination(); ++frame)
        engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(agent->ReachedDestination());
}
