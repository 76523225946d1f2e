/*
 * Checks the data a renderer reads: that mesh arrays agree with each other and with their winding,
 * and that meshes and materials handed out for editing are private. Calling mesh(), material() or
 * materials() gives a component its own instance to change, and the repeated calls tested here
 * yield the same one. The original and the other components sharing it must stay as they were.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace testing_support;

namespace {

// Every triangle faces the way its vertex normals point, and the arrays agree.
void ExpectWoundAlongNormals(const Mesh& m) {
    // A failed ASSERT returns from this helper, so the index reads below are not reached with bad
    // arrays, while the caller goes on to the next mesh.
    ASSERT_TRUE(m.IsValid()) << m.name;
    for (const auto& indices : m.subMeshes)
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
            const Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
            const Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
            // The normals are summed so that smooth ones, which tilt away from the face, still
            // pass. A triangle of zero area fails as well, because its cross product is zero.
            EXPECT_GT(glm::dot(face, n), 0.0f) << m.name << " triangle " << i / 3;
        }
}

TEST(Meshes, PrimitivesAreWoundOutwardWithConsistentArrays) {
    for (const auto& m : {Primitives::Cube({2, 1, 1}), Primitives::Sphere(0.5f, 12, 8),
                          Primitives::Cylinder(0.5f, 2, 10), Primitives::Plane(1, 1)})
        ExpectWoundAlongNormals(*m);
    EXPECT_EQ(Primitives::Cube({2, 1, 1})->bounds.size(), Vector3(2, 1, 1));
    EXPECT_EQ(Primitives::Cylinder(0.5f, 2, 12)->bounds.extents.y, 1.0f);
    EXPECT_NEAR(Primitives::Cylinder(0.5f, 2, 12)->bounds.extents.x, 0.5f, 1e-6f);
}

TEST(Meshes, ValidityCatchesArraysThatDisagree) {
    auto m = Primitives::Plane();
    // Three indices are added so that the count stays a multiple of three and just the
    // out-of-range 99 can make the mesh invalid.
    m->subMeshes[0].push_back(99);
    m->subMeshes[0].push_back(0);
    m->subMeshes[0].push_back(1);
    EXPECT_FALSE(m->IsValid());
    m = Primitives::Plane();
    m->normals.pop_back();
    EXPECT_FALSE(m->IsValid());
    m = Primitives::Plane();
    m->colors.resize(1);
    EXPECT_FALSE(m->IsValid());
}

TEST(Meshes, RecalculatedNormalsFollowTheWinding) {
    Mesh m;
    // The edges from the first corner are (0, 0, 1) and (1, 0, 0); their cross product in that
    // order is (0, 1, 0), the normal expected below.
    m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    m.subMeshes = {{0, 1, 2}};
    m.RecalculateNormals();
    for (const Vector3& n : m.normals)
        EXPECT_EQ(n, Vector3(0, 1, 0));
    const auto before = m.version();
    m.MarkModified();
    EXPECT_GT(m.version(), before);
}

class Renderers : public EngineTest {};

TEST_F(Renderers, OwnMeshIsACopyTheOtherFiltersDoNotSee) {
    auto shared = Primitives::Cube();
    auto* a = GameObject::Create("a")->AddComponent<MeshFilter>(shared);
    auto* b = GameObject::Create("b")->AddComponent<MeshFilter>(shared);
    Mesh* own = a->mesh();
    own->vertices[0] = Vector3(9);
    EXPECT_EQ(a->mesh(), own); // asked again: the same copy
    EXPECT_NE(shared->vertices[0], Vector3(9));
    EXPECT_EQ(b->sharedMesh(), shared);
}

TEST_F(Renderers, MaterialInstancesTintOneRendererOnly) {
    auto top = Material::Create("top", Color(1, 0, 0));
    auto under = Material::Create("under", Color(0, 0, 1));
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>(std::vector{top, under, under});
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>(std::vector{top, under, under});

    // Asking for the material puts a private instance in slot 0 of this renderer, so the shared
    // one keeps its red and the other renderer still refers to it.
    a->material()->color = Color(0, 1, 0);
    EXPECT_EQ(top->color, Color(1, 0, 0));
    EXPECT_EQ(b->sharedMaterial(), top.get());
    EXPECT_EQ(a->sharedMaterials()[0]->color, Color(0, 1, 0)); // what gets drawn
    EXPECT_EQ(a->material(), a->material());

    const auto& own = a->materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[1].get(), under.get());
    EXPECT_NE(own[1].get(), own[2].get()); // one instance per slot
    EXPECT_EQ(own[2]->color, Color(0, 0, 1));
    EXPECT_EQ(a->material(3), nullptr);
    EXPECT_EQ(b->sharedMaterials()[1], under);
}

} // namespace
