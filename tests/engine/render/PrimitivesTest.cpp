/*
 * Builds meshes with the primitives functions and checks their winding, normals, bounds, colours,
 * vertex sharing and merging. The convex shapes go through one parameterised test, where a
 * ShapeCase supplies a factory and the size the result must have; planes, colour styles, vertex
 * counts and merged meshes have tests of their own. The checks read the built mesh back through
 * its vertices, indices and local bounds, so they need no graphics context.
 */
#include "engine/render/Primitives.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// One convex shape centred on the origin. The factory takes the style as an argument so that the
// same shape can be built flat and smooth.
struct ShapeCase {
    const char* name;
    std::function<MeshPtr(const PrimitiveStyle&)> make;
    // Full extents, not half extents: a sphere of radius 1 is expected to measure 2 along each
    // axis.
    glm::vec3 size; // expected bounds
};

class PrimitiveShapeTest : public ::testing::TestWithParam<ShapeCase> {};

} // namespace

// Every face of a convex primitive must face away from its centre (back faces are culled, so a
// wrongly wound face would be an invisible hole), for both smooth and flat shading.
TEST_P(PrimitiveShapeTest, FacesPointOutwardAndBoundsMatch) {
    for (bool flat : {true, false}) {
        PrimitiveStyle style;
        style.flat = flat;
        const MeshPtr mesh = GetParam().make(style);
        ASSERT_GT(mesh->TriangleCount(), 0u);
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        for (size_t i = 0; i < idx.size(); i += 3) {
            const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
            // The length of this vector is twice the triangle's area, so a triangle collapsed to a
            // line or point fails the strict comparison below just as a wrongly wound one does.
            const glm::vec3 face = glm::cross(b - a, c - a);
            // With the shape centred on the origin, the centroid doubles as the direction from the
            // centre to the face. A concave or off-centre shape could fail this test with correct
            // winding, so it can't be added to the cases as it is.
            const glm::vec3 centroid = (a + b + c) / 3.0f;
            ASSERT_GT(glm::dot(face, centroid), 0.0f) << GetParam().name << " triangle " << i / 3;
            for (uint32_t k : {idx[i], idx[i + 1], idx[i + 2]}) {
                ASSERT_NEAR(glm::length(v[k].normal), 1.0f, 1e-4f);
                // A smooth normal need not be parallel to the face, so the check asks for the same
                // side and not for equal directions.
                ASSERT_GT(glm::dot(v[k].normal, face), 0.0f) << "normal disagrees with winding";
            }
        }
        const glm::vec3 size = mesh->LocalBounds().Size();
        EXPECT_NEAR(size.x, GetParam().size.x, 1e-3f) << GetParam().name;
        EXPECT_NEAR(size.y, GetParam().size.y, 1e-3f) << GetParam().name;
        EXPECT_NEAR(size.z, GetParam().size.z, 1e-3f) << GetParam().name;
        // The outward check above relies on the shape being centred on the origin.
        EXPECT_NEAR(glm::length(mesh->LocalBounds().Center()), 0.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveShapeTest,
    ::testing::Values(ShapeCase{"Box",
                                [](const PrimitiveStyle& s) {
                                    return primitives::Box({2, 3, 4}, s);
                                },
                                {2, 3, 4}},
                      ShapeCase{"Cylinder",
                                [](const PrimitiveStyle& s) { return primitives::Cylinder(1, 3, 8, s); },
                                {2, 3, 2}},
                      ShapeCase{"Cone",
                                [](const PrimitiveStyle& s) { return primitives::Cone(1, 2, 6, s); },
                                {2, 2, 2 * 0.8660f}},
                      ShapeCase{"Sphere",
                                [](const PrimitiveStyle& s) { return primitives::Sphere(1, 8, 6, s); },
                                {2, 2, 2}},
                      ShapeCase{"Capsule",
                                [](const PrimitiveStyle& s) { return primitives::Capsule(0.5f, 3, 8, 6, s); },
                                {1, 3, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PrimitivesTest, PlaneFacesUp) {
    const MeshPtr plane = primitives::Plane(4, 6, 3);
    // The third argument counts cells per side: 3 * 3 quads of two triangles make 18.
    EXPECT_EQ(plane->TriangleCount(), 18u);
    for (const MeshVertex& v : plane->Vertices())
        EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f);
    const auto& idx = plane->Indices();
    const auto& v = plane->Vertices();
    // The stored normals don't prove the winding, so the direction is worked out again from the
    // corner order.
    for (size_t i = 0; i < idx.size(); i += 3)
        EXPECT_GT(glm::cross(v[idx[i + 1]].position - v[idx[i]].position,
                             v[idx[i + 2]].position - v[idx[i]].position)
                      .y,
                  0);
    EXPECT_NEAR(plane->LocalBounds().Size().x, 4.0f, 1e-5f);
    EXPECT_NEAR(plane->LocalBounds().Size().z, 6.0f, 1e-5f);
}

TEST(PrimitivesTest, ColourStylesAreApplied) {
    PrimitiveStyle gradient;
    gradient.color = {1, 0, 0, 1};
    gradient.topColor = glm::vec4(0, 0, 1, 1);
    const MeshPtr box = primitives::Box({1, 1, 1}, gradient);
    // The unit box has vertices at y = -0.5 and y = 0.5 and none between, so the gradient appears
    // as its two end colours and can be compared exactly.
    for (const MeshVertex& v : box->Vertices()) {
        const glm::vec4 want = v.position.y > 0 ? glm::vec4(0, 0, 1, 1) : glm::vec4(1, 0, 0, 1);
        EXPECT_EQ(v.color, want);
    }

    PrimitiveStyle shaded;
    shaded.color = {0.5f, 0.5f, 0.5f, 1};
    shaded.faceShade = 0.2f;
    const MeshPtr a = primitives::Sphere(1, 8, 6, shaded);
    const MeshPtr b = primitives::Sphere(1, 8, 6, shaded);
    bool varied = false;
    ASSERT_EQ(a->Vertices().size(), b->Vertices().size());
    for (size_t i = 0; i < a->Vertices().size(); ++i) {
        EXPECT_EQ(a->Vertices()[i].color, b->Vertices()[i].color) << "same seed, same shades";
        const float r = a->Vertices()[i].color.r;
        // The shade moves the base colour by up to a fifth of itself: 0.5 * 0.8 = 0.4 at the dark
        // end and 0.5 * 1.2 = 0.6 at the bright end.
        EXPECT_GE(r, 0.4f - 1e-5f);
        EXPECT_LE(r, 0.6f + 1e-5f);
        varied |= std::abs(r - 0.5f) > 0.01f;
    }
    const auto& idx = a->Indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
        EXPECT_EQ(a->Vertices()[idx[i]].color, a->Vertices()[idx[i + 1]].color) << "one colour per face";
        EXPECT_EQ(a->Vertices()[idx[i]].color, a->Vertices()[idx[i + 2]].color) << "one colour per face";
    }
    // A build that ignored faceShade would leave 0.5 everywhere and pass the range checks, so at
    // least one vertex must differ clearly.
    EXPECT_TRUE(varied);
}

// Flat faces keep their own normals, but the two triangles of a flat quad share their corners.
TEST(PrimitivesTest, FlatQuadsShareTheirCorners) {
    // Six faces with four corners each give 24; corners are not shared between faces, because
    // their normals differ.
    EXPECT_EQ(primitives::Box({1, 1, 1})->Vertices().size(), 24u);
    EXPECT_EQ(primitives::Box({1, 1, 1})->TriangleCount(), 12u);
    // A grid of 2 by 2 cells has 3 * 3 points, and as they share one normal the neighbouring cells
    // can use the same vertices.
    EXPECT_EQ(primitives::Plane(1, 1, 2)->Vertices().size(), 9u);
}

TEST(PrimitivesTest, MergePlacesPartsAndRejectsBadIndices) {
    const MeshPtr trunk = primitives::Cylinder(0.2f, 1.0f, 6);
    const MeshPtr crown = primitives::Cone(1.0f, 2.0f, 6);
    // Both parts are centred on their own origin. Lifting the trunk of height 1 by 0.5 stands it
    // on y = 0, and the cone of height 2 moved to y = 2 reaches from 1 to 3, which gives the
    // bounds checked below.
    const MeshPtr tree =
        primitives::Merge("Tree", {{trunk, glm::translate(glm::mat4(1), glm::vec3(0, 0.5f, 0))},
                                   {crown, glm::translate(glm::mat4(1), glm::vec3(0, 2.0f, 0))}});
    EXPECT_EQ(tree->TriangleCount(), trunk->TriangleCount() + crown->TriangleCount());
    EXPECT_NEAR(tree->LocalBounds().min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(tree->LocalBounds().max.y, 3.0f, 1e-5f);

    // The second triangle names vertex 7 in a mesh of three vertices; it is dropped while the
    // valid first one stays.
    Mesh broken("Broken", {MeshVertex{}, MeshVertex{}, MeshVertex{}}, {0, 1, 2, 0, 1, 7});
    EXPECT_EQ(broken.TriangleCount(), 1u);
}
