/*
 * Checks the curve through a ring of points and the flat band mesh built along it. The curve tests
 * evaluate positions and directions directly. The mesh tests set a path on the creator, ask the
 * generator on the same object to update, then measure the vertices, triangles and materials that
 * result. The path must be set before the update, which otherwise builds nothing and returns
 * false.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/path/PathCreator.h"
#include "engine/path/PathMeshGenerator.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

using namespace engine;
using namespace testing_support;

namespace {

// The ring the game builds: 20 points from 20 degrees on, 18 degrees apart, 0.09 up.
std::vector<Vector3> RingPoints(float r) {
    // The last point lies at 20 + 19 * 18 = 362 degrees, 18 short of a full turn from the first,
    // so the first point is not repeated and closing the ring is left to the path. Angles run from
    // the z axis towards x.
    std::vector<Vector3> points;
    for (int k = 0; k < 20; ++k) {
        const float a = (20.0f + 18.0f * static_cast<float>(k)) * (Mathf::PI / 180.0f);
        points.emplace_back(r * std::sin(a), 0.09f, r * std::cos(a));
    }
    return points;
}

TEST(Paths, PassThroughEveryAnchorAndCloseOnTheFirst) {
    const auto points = RingPoints(2.0f);
    const BezierPath closed(points, true, PathSpace::XYZ);
    // A closed path has as many segments as anchors, the last leading back to the first. An open
    // one has one fewer, and a single point makes none.
    ASSERT_EQ(closed.NumSegments(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_LT(glm::length(closed.Evaluate(i, 0.0f) - points[static_cast<std::size_t>(i)]), 1e-6f);
    EXPECT_LT(glm::length(closed.Evaluate(19, 1.0f) - points[0]), 1e-6f);
    // Smooth through each anchor: the direction leaving equals the one arriving.
    for (int i = 0; i < 20; ++i) {
        // The segment that arrives at anchor i is the one before it. Adding 19 modulo 20 steps
        // back by one and takes anchor 0 to segment 19.
        const Vector3 in = glm::normalize(closed.Derivative((i + 19) % 20, 1.0f));
        const Vector3 out = glm::normalize(closed.Derivative(i, 0.0f));
        // Allows a bend of about a quarter of a degree.
        EXPECT_GT(glm::dot(in, out), 0.99999f);
    }
    const BezierPath open(points, false, PathSpace::XYZ);
    EXPECT_EQ(open.NumSegments(), 19);
    EXPECT_EQ(BezierPath(std::vector<Vector3>{{1, 2, 3}}, true).NumSegments(), 0);
}

TEST(Paths, AutomaticControlsTraceACircleAndFlatSpacesFlatten) {
    const BezierPath ring(RingPoints(2.0f), true);
    float worst = 0;
    for (int s = 0; s < ring.NumSegments(); ++s)
        for (float t : {0.25f, 0.5f, 0.75f}) {
            const Vector3 p = ring.Evaluate(s, t);
            // Measured between the anchors, where the curve is free to leave the circle. The
            // height is left out, as the radius lies in the xz plane.
            worst = std::max(worst, std::fabs(glm::length(Vector2(p.x, p.z)) - 2.0f));
        }
    EXPECT_LT(worst, 2e-4f);
    const BezierPath flat(RingPoints(2.0f), true, PathSpace::XZ);
    // The points were given at height 0.09, which the XZ space drops.
    EXPECT_EQ(flat.Evaluate(3, 0.5f).y, 0.0f);
}

// Puts the path creator and the generator on one object and leaves the path unset, so that a test
// can also see the state before the first build.
class BandMesh : public EngineTest {
protected:
    PathMeshGenerator* generator = nullptr;
    PathCreator* creator = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* ring = GameObject::Create("ring");
        creator = ring->AddComponent<PathCreator>();
        generator = ring->AddComponent<PathMeshGenerator>();
        // Half of the width goes to either side of the path, so a ring of radius 2 spans 1.85 to
        // 2.15. The thickness goes downwards from the path: 0.09 - 0.1 puts the underside at
        // -0.01.
        generator->width = 0.3f;
        generator->thickness = 0.1f;
        generator->topMaterial = Material::Create("top", Color(1, 0, 0));
        generator->undersideMaterial = Material::Create("under", Color(0, 0, 1));
    }
    void SetRadius(float r) {
        creator->SetBezierPath(BezierPath(RingPoints(r), true, PathSpace::XYZ));
        ASSERT_TRUE(generator->TriggerUpdate());
    }
};

TEST_F(BandMesh, WithoutAPathNothingIsBuilt) {
    EXPECT_FALSE(generator->TriggerUpdate());
    // The failed update leaves no renderer behind either.
    EXPECT_EQ(generator->meshRenderer(), nullptr);
}

TEST_F(BandMesh, FirstUpdateMakesTheHolderWithThreeSlotsLaterOnesOnlyTheGeometry) {
    SetRadius(2.0f);
    MeshRenderer* renderer = generator->meshRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->gameObject()->transform()->parent(), generator->transform());
    ASSERT_EQ(renderer->materialCount(), 3);
    EXPECT_EQ(renderer->sharedMaterials()[0], generator->topMaterial);
    EXPECT_EQ(renderer->sharedMaterials()[1], generator->undersideMaterial);
    EXPECT_EQ(renderer->sharedMaterials()[2], generator->undersideMaterial);
    EXPECT_EQ(renderer->meshFilter()->sharedMesh().get(), generator->mesh());
    // Changes the colour on the renderer, as a game would at run time. The next update must
    // replace the geometry and leave this alone.
    renderer->material()->color = Color(0, 1, 0);
    SetRadius(3.0f);
    EXPECT_EQ(generator->meshRenderer(), renderer);
    EXPECT_EQ(renderer->sharedMaterials()[0]->color, Color(0, 1, 0));
    // Still one child: the second update reused the holder and did not add another.
    EXPECT_EQ(generator->transform()->childCount(), 1);
}

TEST_F(BandMesh, TwentyPointRingIsAClosedBandFacingUpAtItsRadius) {
    SetRadius(2.0f);
    const Mesh& m = *generator->mesh();
    ASSERT_TRUE(m.IsValid());
    ASSERT_EQ(m.subMeshCount(), 3);
    // Every face is wound towards its normals.
    for (const auto& indices : m.subMeshes)
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // The cross product points to the side from which the corners run in winding order, so
            // a positive product with the normal means they agree. A triangle without area gives
            // zero and fails as well.
            const Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
            EXPECT_GT(glm::dot(face, m.normals[a]), 0.0f);
        }
    // Triangles share vertices, and the set leaves each index in once.
    std::set<std::uint32_t> top(m.subMeshes[0].begin(), m.subMeshes[0].end());
    // Starting values beyond the expected radii, so that the first vertex replaces both.
    float inner = 10, outer = 0;
    for (std::uint32_t i : top) {
        EXPECT_EQ(m.normals[i], Vector3(0, 1, 0));
        EXPECT_NEAR(m.vertices[i].y, 0.09f, 1e-6f);
        const float d = glm::length(Vector2(m.vertices[i].x, m.vertices[i].z));
        inner = std::min(inner, d);
        outer = std::max(outer, d);
    }
    EXPECT_NEAR(inner, 2.0f - 0.15f, 2e-3f);
    EXPECT_NEAR(outer, 2.0f + 0.15f, 2e-3f);
    for (std::uint32_t i : m.subMeshes[1])
        EXPECT_NEAR(m.vertices[i].y, -0.01f, 1e-6f);
    // Closed: the last cross-section is the first one again, and the band goes all the way round.
    const std::size_t last = m.vertices.size() - 8;
    // A cross-section has eight vertices, so the last eight are compared one by one with the first
    // eight.
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_LT(glm::length(m.vertices[last + k] - m.vertices[k]), 1e-5f);
    // Adds up the angle between the first vertices of neighbouring cross-sections, without sign. A
    // total of 360 means one full turn: a gap would make it less, going back over itself more.
    // DeltaAngle takes the short way round, so the jump of atan2 from 180 to -180 does not count.
    float turned = 0;
    for (std::size_t k = 8; k < m.vertices.size(); k += 8)
        turned +=
            std::fabs(Mathf::DeltaAngle(std::atan2(m.vertices[k - 8].x, m.vertices[k - 8].z) * Mathf::Rad2Deg,
                                        std::atan2(m.vertices[k].x, m.vertices[k].z) * Mathf::Rad2Deg));
    EXPECT_NEAR(turned, 360.0f, 1e-2f);
}

TEST_F(BandMesh, SameRadiusGivesTheSameMeshAndAnyRadiusTheSameCount) {
    SetRadius(2.0f);
    // A copy, as the updates below rebuild the generator's mesh.
    const Mesh first = *generator->mesh();
    SetRadius(2.5f);
    EXPECT_EQ(generator->mesh()->vertices.size(), first.vertices.size());
    EXPECT_NE(generator->mesh()->vertices, first.vertices);
    SetRadius(2.0f);
    const Mesh& again = *generator->mesh();
    EXPECT_EQ(again.vertices, first.vertices);
    EXPECT_EQ(again.normals, first.normals);
    EXPECT_EQ(again.uvs, first.uvs);
    EXPECT_EQ(again.subMeshes, first.subMeshes);
    // The version rises with a rebuild even when the geometry comes out the same.
    EXPECT_GT(again.version(), first.version());

    creator->samplesPerSegment = 4; // a coarser sampling rebuilds the triangles too
    ASSERT_TRUE(generator->TriggerUpdate());
    // 20 segments of 4 samples make 80 steps, and one more cross-section closes the band: 81 * 8 =
    // 648 vertices.
    EXPECT_EQ(generator->mesh()->vertices.size(), 8u * (20 * 4 + 1));
    EXPECT_TRUE(generator->mesh()->IsValid());
    // Twelve indices are four triangles for each of the 80 steps, 960 in all.
    EXPECT_EQ(generator->mesh()->subMeshes[2].size(), 12u * 20 * 4);
}

} // namespace
