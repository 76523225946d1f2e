/*
 * Exercises ring parts and the merge effect on objects assembled by hand. MakeRing puts the path,
 * band and pillars in place first and adds the ring last, when what it works on already exists.
 * The tests then change the radius or colour and read the outcome from the pillars, path anchors,
 * mesh and renderer materials. The last test follows two emitters' radii through scaling,
 * switching off and reuse.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/path/PathCreator.h"
#include "engine/path/PathMeshGenerator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/sculptures/MergeRingsEffect.h"
#include "game/sculptures/RingPart.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;

namespace {

// A ring as the template makes it, with the pillars set the way the builder sets them.
struct TestRing : RingPart {
    void SetPillars(Transform* left, Transform* right) {
        _pillars.LeftPillar = left;
        _pillars.RightPillar = right;
    }
};

class Rings : public testing_support::EngineTest {
protected:
    TestRing* MakeRing() {
        GameObject* object = GameObject::Create("Ring");
        std::array<Vector3, RingPart::RING_SEGMENTS> points;
        for (int k = 0; k < RingPart::RING_SEGMENTS; ++k)
            points[static_cast<std::size_t>(k)] = RingPart::PathPoint(1.0f, k);
        object->AddComponent<PathCreator>()->SetBezierPath(BezierPath(points, true));
        auto* band = object->AddComponent<PathMeshGenerator>();
        // Two different colours, so a tint is visible in each slot and the originals can be
        // checked afterwards.
        band->topMaterial = Material::Create("Top", Color(1, 0, 0, 1));
        band->undersideMaterial = Material::Create("Under", Color(0, 0, 1, 1));
        left = GameObject::Create("LeftPillar", object->transform())->transform();
        right = GameObject::Create("RightPillar", object->transform())->transform();
        left->SetLocalPosition({-1, -0.3f, 0});
        right->SetLocalPosition({1, -0.3f, 0});
        auto* ring = object->AddComponent<TestRing>();
        ring->SetPillars(left, right);
        return ring;
    }
    Transform* left = nullptr;
    Transform* right = nullptr;
};

TEST_F(Rings, ShowTheTemplatePathFromCreation) {
    RingPart* ring = MakeRing();
    ASSERT_NE(ring->MyRenderer(), nullptr);
    // Three slots although two materials were assigned, so the colour tests have to loop over the
    // slots.
    EXPECT_EQ(ring->MyRenderer()->materialCount(), 3);
    // The band has a mesh before any call to SetRadius.
    EXPECT_GT(ring->GetComponent<PathMeshGenerator>()->mesh()->vertexCount(), 0);
    EXPECT_FALSE(ring->CanMove);
}

TEST_F(Rings, RadiusPutsThePillarsAtTheEndsAndThePathOnTheCircle) {
    RingPart* ring = MakeRing();
    // One radius below and one above the 1.0 the ring was built with. Only the pillars' x may
    // change; their height of -0.3 stays.
    for (float r : {0.5f, 2.25f}) {
        ring->SetRadius(r);
        EXPECT_EQ(ring->Radius(), r);
        EXPECT_EQ(left->localPosition(), Vector3(-r, -0.3f, 0));
        EXPECT_EQ(right->localPosition(), Vector3(r, -0.3f, 0));
        const BezierPath& path = ring->GetComponent<PathCreator>()->bezierPath();
        ASSERT_EQ(path.NumAnchors(), 20);
        EXPECT_TRUE(path.isClosed());
        // Angles are measured from +z, so x takes the sine and z the cosine: at r = 2.25 the first
        // anchor is at about x 0.77, z 2.11. With 20 anchors 18 degrees apart, the last is at 20 +
        // 19 * 18 = 362, that is 2 degrees, and the closing gap is 18 degrees as well.
        const float a = 20.0f * (Mathf::PI / 180.0f);
        EXPECT_EQ(path.GetAnchor(0), Vector3(r * std::sin(a), 0.09f, r * std::cos(a)));
        // The last point sits at 2 degrees, just short of the first one's side of the circle.
        const float last = 2.0f * (Mathf::PI / 180.0f);
        EXPECT_NEAR(path.GetAnchor(19).x, r * std::sin(last), 1e-5f);
        EXPECT_NEAR(path.GetAnchor(19).z, r * std::cos(last), 1e-5f);
        // The band follows the circle: every top vertex is within half its width of it.
        const Mesh& mesh = *ring->GetComponent<PathMeshGenerator>()->mesh();
        const float half = ring->GetComponent<PathMeshGenerator>()->width * 0.5f;
        // Measured in the xz plane, ignoring height. The extra 0.01 allows for a curve through 20
        // anchors not being an exact circle.
        for (const Vector3& v : mesh.vertices)
            EXPECT_NEAR(std::hypot(v.x, v.z), r, half + 0.01f);
    }
}

TEST_F(Rings, TheSameRadiusGivesTheSameMesh) {
    RingPart* ring = MakeRing();
    // The reference is held across the radius changes, so this relies on the mesh being refilled
    // in place and not replaced. The lists compared later are copies.
    const Mesh& mesh = *ring->GetComponent<PathMeshGenerator>()->mesh();
    ring->SetRadius(1.7f);
    const auto first = mesh.vertices;
    const auto triangles = mesh.subMeshes;
    ring->SetRadius(0.8f);
    // Proves that the radius in between really changed the mesh; otherwise the equality below
    // would say nothing.
    EXPECT_NE(mesh.vertices, first);
    ring->SetRadius(1.7f);
    EXPECT_EQ(mesh.vertices, first);
    EXPECT_EQ(mesh.subMeshes, triangles);
}

TEST_F(Rings, SetColorTintsEverySlot) {
    RingPart* ring = MakeRing();
    MeshRenderer* renderer = ring->MyRenderer();
    const Color gold(1.0f, 0.8f, 0.2f, 1.0f);
    // No frame is stepped before the check, so force has to ignore the duration of 1 s.
    ring->SetColor(gold, 1.0f, true);
    for (const auto& material : renderer->sharedMaterials())
        EXPECT_EQ(material->color, gold);

    // Without force the colour travels over the duration; duration 0 lands at once.
    const Color teal(0.1f, 0.7f, 0.7f, 1.0f);
    ring->SetColor(teal, 1.0f, false);
    // Half of the one-second change, so the colour must have left gold without having reached
    // teal.
    Frames(30);
    for (const auto& material : renderer->sharedMaterials()) {
        EXPECT_NE(material->color, gold);
        EXPECT_NE(material->color, teal);
    }
    // Given while the first change is still half way; it takes over and needs one frame to land.
    ring->SetColor(teal, 0.0f, false);
    Frames(1);
    for (const auto& material : renderer->sharedMaterials())
        EXPECT_EQ(material->color, teal);
    // The template's materials are never touched.
    EXPECT_EQ(ring->GetComponent<PathMeshGenerator>()->topMaterial->color, Color(1, 0, 0, 1));
}

TEST_F(Rings, AForcedColourStopsOneOnItsWay) {
    RingPart* ring = MakeRing();
    const Color gold(1.0f, 0.8f, 0.2f, 1.0f), teal(0.1f, 0.7f, 0.7f, 1.0f);
    ring->SetColor(teal, 1.0f, false);
    Frames(10);
    ring->SetColor(gold, 0.0f, true);
    // 1.5 s, well past the end of the interrupted change. Had it survived, it would have painted
    // the ring teal by now.
    Frames(90);
    for (const auto& material : ring->MyRenderer()->sharedMaterials())
        EXPECT_EQ(material->color, gold);
}

TEST_F(Rings, MergeEffectScalesItsEmittersAndRestoresThemWhenSwitchedOff) {
    GameObject* object = GameObject::Create("RingsMerge");
    // Kept inactive while it is put together, so the effect first becomes active with its emitter
    // list filled and can record their radii.
    object->SetActive(false);
    auto* a = GameObject::Create("Sparks", object->transform())->AddComponent<ParticleSystem>();
    auto* b = GameObject::Create("Glow", object->transform())->AddComponent<ParticleSystem>();
    a->shape.radius = 0.7f;
    b->shape.radius = 1.3f;
    auto* effect = object->AddComponent<MergeRingsEffect>();
    effect->_particles = {a, b};
    object->SetActive(true);
    EXPECT_THAT(effect->OriginRadiuses(), ::testing::ElementsAre(0.7f, 1.3f));

    // Calls multiply: 2 * 1.5 = 3, which takes 0.7 to 2.1 and 1.3 to 3.9.
    effect->Scale(2.0f);
    effect->Scale(1.5f);
    EXPECT_FLOAT_EQ(a->shape.radius, 0.7f * 3.0f);
    EXPECT_FLOAT_EQ(b->shape.radius, 1.3f * 3.0f);
    object->SetActive(false);
    // Compared exactly, since the recorded radii themselves are to come back.
    EXPECT_EQ(a->shape.radius, 0.7f);
    EXPECT_EQ(b->shape.radius, 1.3f);
    // The next use starts from the authored radii again.
    object->SetActive(true);
    // 0.7 * 0.5 = 0.35; a leftover factor of 3 would give 1.05. The size check below shows that a
    // second activation does not append the radii again.
    effect->Scale(0.5f);
    EXPECT_FLOAT_EQ(a->shape.radius, 0.35f);
    EXPECT_EQ(effect->OriginRadiuses().size(), 2u);
}

} // namespace
