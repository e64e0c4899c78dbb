// A "parts" renderer's merged mesh is shared by every copy of its template and never outlives the
// parts it was made from: a changed template, or changed fields at the same address, get a new one.
// Its geometry is made when first asked for, the same as merged at once.
#include "../assets/TemplateFixture.h"
#include "engine/assets/Template.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Euler.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

std::string TreeJson(const std::string& crown) {
    return R"({"name": "Tree", "components": [{"type": "MeshRenderer", "parts": [
        {"primitive": "cylinder", "radius": 0.2, "height": 1, "color": [0.4, 0.3, 0.2, 1]},
        {"primitive": ")" +
           crown + R"(", "position": [0, 1.5, 0], "color": [0.2, 0.6, 0.2, 1]}]}]})";
}

class PartsMeshTest : public template_test::TemplateFixture {
protected:
    static MeshPtr MeshOf(Node* node) {
        auto* renderer = node ? node->GetComponent<MeshRenderer>() : nullptr;
        return renderer ? renderer->GetMesh() : nullptr;
    }
};

TEST_F(PartsMeshTest, CopiesOfOneTemplateShareOneMergedMesh) {
    Write("Prefab/Tree.json", TreeJson("cone"));
    Node* first = store.Instantiate("Prefab/Tree");
    Node* second = store.Instantiate("Prefab/Tree");
    ASSERT_NE(MeshOf(first), nullptr);
    EXPECT_EQ(MeshOf(first), MeshOf(second));
}

TEST_F(PartsMeshTest, ARewrittenTemplateGetsItsOwnMesh) {
    Write("Prefab/Tree.json", TreeJson("cone"));
    Node* cone = store.Instantiate("Prefab/Tree");
    ASSERT_NE(MeshOf(cone), nullptr);
    const size_t coneTriangles = MeshOf(cone)->TriangleCount();
    cone->DestroyImmediate();
    // The old template is freed, so its parts' address may come back holding the new parts.
    for (const char* crown : {"sphere", "box"}) {
        SCOPED_TRACE(crown);
        Write("Prefab/Tree.json", TreeJson(crown));
        const uint64_t freed = ParsedTemplatesFreed();
        store.ClearCache();
        EXPECT_GT(ParsedTemplatesFreed(), freed); // what tells the mesh cache an address may be reused
        Node* other = store.Instantiate("Prefab/Tree");
        ASSERT_NE(MeshOf(other), nullptr);
        EXPECT_NE(MeshOf(other)->TriangleCount(), coneTriangles);
        const size_t triangles = MeshOf(other)->TriangleCount();
        other->DestroyImmediate();
        Write("Prefab/Tree.json", TreeJson("cone"));
        store.ClearCache();
        Node* back = store.Instantiate("Prefab/Tree");
        ASSERT_NE(MeshOf(back), nullptr);
        EXPECT_EQ(MeshOf(back)->TriangleCount(), coneTriangles);
        EXPECT_NE(triangles, coneTriangles);
        back->DestroyImmediate();
    }
}

TEST_F(PartsMeshTest, FieldsChangedInPlaceOutsideTheStoreGetANewMesh) {
    std::string error;
    auto parsed = ParseTemplate("Prefab/Tree.json", TreeJson("cone"), error);
    ASSERT_NE(parsed, nullptr) << error;
    Template own = *parsed; // not the store's: it may change between builds
    Node* cone = store.Instantiate(own);
    ASSERT_NE(MeshOf(cone), nullptr);
    const size_t coneTriangles = MeshOf(cone)->TriangleCount();
    own.root.components[0].fields["parts"][1]["primitive"] = "sphere";
    Node* sphere = store.Instantiate(own);
    ASSERT_NE(MeshOf(sphere), nullptr);
    EXPECT_NE(MeshOf(sphere), MeshOf(cone));
    EXPECT_NE(MeshOf(sphere)->TriangleCount(), coneTriangles);
}

TEST_F(PartsMeshTest, TheGeometryIsMadeWhenFirstAskedForAndMatchesTheMergedParts) {
    Write("Prefab/Tree.json", TreeJson("cone"));
    const MeshPtr mesh = MeshOf(store.Instantiate("Prefab/Tree"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->IsMade()); // a windowless run never draws it

    PrimitiveStyle trunk, crown;
    trunk.color = {0.4f, 0.3f, 0.2f, 1.0f};
    crown.color = {0.2f, 0.6f, 0.2f, 1.0f};
    const MeshPtr expected = primitives::Merge(
        "parts",
        {{primitives::Cylinder(0.2f, 1.0f, 8, trunk), glm::mat4(1.0f)},
         {primitives::Cone(0.5f, 1.0f, 8, crown), glm::translate(glm::mat4(1.0f), {0.0f, 1.5f, 0.0f})}});
    EXPECT_EQ(mesh->TriangleCount(), expected->TriangleCount());
    EXPECT_TRUE(mesh->IsMade());
    ASSERT_EQ(mesh->Vertices().size(), expected->Vertices().size());
    for (size_t i = 0; i < expected->Vertices().size(); ++i) {
        EXPECT_EQ(mesh->Vertices()[i].position, expected->Vertices()[i].position) << i;
        EXPECT_EQ(mesh->Vertices()[i].color, expected->Vertices()[i].color) << i;
    }
    EXPECT_EQ(mesh->Indices(), expected->Indices());
    EXPECT_EQ(mesh->LocalBounds().max, expected->LocalBounds().max);
    EXPECT_FLOAT_EQ(mesh->BoundingRadius(), expected->BoundingRadius());
}

// A renderer given a far distance draws a cheaper mesh of the same shape from there on.
TEST_F(PartsMeshTest, AFarDistanceGivesACheaperMeshOfTheSameShapeSharedByEveryCopy) {
    struct Case {
        const char* name;
        std::string renderer;
        bool cheaper; // false: nothing to leave out, the mesh itself at every distance
    };
    const std::string tree = R"("parts": [
        {"primitive": "cylinder", "radius": 0.3, "height": 2, "segments": 6, "color": "#5A3E28"},
        {"primitive": "sphere", "radius": 1.8, "segments": 8, "rings": 5, "position": [0, 3, 0], "color": "#4F7D32"},
        {"primitive": "cone", "radius": 1.2, "height": 2, "segments": 7, "position": [0, 5, 0], "color": "#365E25"}])";
    const Case cases[] = {
        {"parts", tree, true},
        {"sphere", R"("primitive": "sphere", "radius": 1, "segments": 10, "rings": 6)", true},
        {"few segments", R"("primitive": "cone", "segments": 3)", false},
        {"box", R"("primitive": "box", "size": [1, 2, 1])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("Prefab/Far.json", R"({"name": "Far", "components": [{"type": "MeshRenderer", "farDistance": 60, )" +
                                     c.renderer + "}]}");
        store.ClearCache();
        Node* first = store.Instantiate("Prefab/Far");
        Node* second = store.Instantiate("Prefab/Far");
        ASSERT_NE(first, nullptr);
        const auto* renderer = first->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer->GetMesh(), nullptr);
        if (!c.cheaper) {
            EXPECT_EQ(renderer->FarMesh(), nullptr);
            continue;
        }
        const MeshPtr& far = renderer->FarMesh();
        ASSERT_NE(far, nullptr);
        EXPECT_EQ(renderer->FarDistance(), 60.0f);
        EXPECT_EQ(second->GetComponent<MeshRenderer>()->FarMesh(), far) << "one far mesh for every copy";
        EXPECT_LT(far->TriangleCount(), renderer->GetMesh()->TriangleCount() * 3 / 4);
        EXPECT_GT(far->TriangleCount(), renderer->GetMesh()->TriangleCount() / 4);
        // The same shape, every part kept: its size within a few segments' difference of the near one's.
        const glm::vec3 nearSize = renderer->GetMesh()->LocalBounds().Size();
        EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(far->LocalBounds().Size() - nearSize), nearSize * 0.15f)));
        first->DestroyImmediate();
        second->DestroyImmediate();
    }
}

TEST(DeferredMeshTest, IsMadeOnceAndAnEmptyMakeLeavesAnEmptyMesh) {
    int made = 0;
    Mesh box("Box", [&made] {
        ++made;
        return primitives::Box({1.0f, 2.0f, 3.0f});
    });
    EXPECT_EQ(made, 0);
    EXPECT_FLOAT_EQ(box.LocalBounds().Size().y, 2.0f);
    EXPECT_EQ(box.Vertices().size(), 24u);
    EXPECT_EQ(made, 1);

    Mesh nothing("Nothing", [] { return MeshPtr(); });
    EXPECT_TRUE(nothing.Vertices().empty());
    EXPECT_EQ(nothing.TriangleCount(), 0u);
    EXPECT_TRUE(nothing.IsMade());
}

} // namespace
