// The pedestal builder: the solids it turns from profiles, the copies it spreads around the
// axis, the collider it derives, and the fields it refuses.
#include "tests/content/ContentTest.h"
#include "tests/support/EngineTest.h"

#include "content/builders/sculptures/Pedestal.h"
#include "content/builders/sculptures/PedestalMeshes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <gmock/gmock.h>

#include <functional>

using ::testing::AllOf;
using ::testing::HasSubstr;
using namespace engine;
using namespace content::sculptures;

namespace {

// Slack for float rounding in sizes and directions, small beside the dimensions used here.
constexpr float kNear = 1e-4f;

// Every triangle of a solid that is convex about `centre` faces away from it, and so does
// every normal: a wrong winding or a flipped normal shows as a dark or missing face.
void ExpectOutwards(const Mesh& mesh, const Vector3& centre) {
    ASSERT_TRUE(mesh.IsValid());
    // The checks below look at the first submesh only, so it must not be empty, or the loop over
    // triangles would pass without testing anything.
    ASSERT_FALSE(mesh.subMeshes.front().empty());
    const auto& indices = mesh.subMeshes.front();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vector3 a = mesh.vertices[indices[i]], b = mesh.vertices[indices[i + 1]],
                      c = mesh.vertices[indices[i + 2]];
        // The cross product follows the winding: corners running counter-clockwise as seen from
        // outside give a vector pointing at the viewer. With b - a along x and c - a along y it
        // points along +z.
        const Vector3 facing = glm::cross(b - a, c - a);
        // Compared with the direction from the centre to the middle of the triangle. Being
        // strictly above 0 also rules out triangles without area, whose cross product is zero.
        ASSERT_GT(glm::dot(facing, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << i / 3;
    }
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        ASSERT_GE(glm::dot(mesh.normals[i], mesh.vertices[i] - centre), -kNear) << "vertex " << i;
}

TEST(PedestalMeshes, LathesAreClosedSolidsFacingOutwards) {
    struct Case {
        const char* name;
        std::vector<Vector2> profile;
        Vector3 size;
    };
    // A profile is a list of (radius, height) points turned around the y axis, so the width is
    // twice the largest radius: 0.3 gives 0.6 for the finial. That profile starts and ends at
    // radius 0, which closes it. The bevel of 5 on a drum 0.2 tall must be cut down, as the
    // expected size is still 2 by 0.2 by 2.
    const Case cases[] = {
        {"sharp drum", DrumProfile(2.0f, 0.5f, 0.0f), {4.0f, 0.5f, 4.0f}},
        {"rounded drum", DrumProfile(2.0f, 0.5f, 0.1f), {4.0f, 0.5f, 4.0f}},
        {"bevel wider than the drum is tall", DrumProfile(1.0f, 0.2f, 5.0f), {2.0f, 0.2f, 2.0f}},
        {"finial", {{0, -0.5f}, {0.3f, -0.5f}, {0.15f, 0.0f}, {0.25f, 0.3f}, {0, 0.5f}}, {0.6f, 1.0f, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = Lathe(c.profile, 24);
        // The profile's widest point lies on a segment boundary of the circle, so the box is exact.
        EXPECT_NEAR(mesh->bounds.size().x, c.size.x, kNear);
        EXPECT_NEAR(mesh->bounds.size().y, c.size.y, kNear);
        EXPECT_NEAR(mesh->bounds.size().z, c.size.z, 0.02f * c.size.z);
        ExpectOutwards(*mesh, mesh->bounds.center);
    }
}

TEST(PedestalMeshes, SharpEdgesStaySharpAndRoundedOnesSmooth) {
    // Without a bevel, caps and side meet at a right angle, and each must keep its own normals
    // there. If they shared averaged ones, those would be neither vertical nor horizontal and
    // would land in the failure branch.
    const auto sharp = Lathe(DrumProfile(1.0f, 1.0f, 0.0f), 16);
    int caps = 0, sides = 0;
    for (const Vector3& n : sharp->normals) {
        if (std::abs(std::abs(n.y) - 1.0f) < kNear)
            ++caps;
        else if (std::abs(n.y) < kNear)
            ++sides;
        else
            ADD_FAILURE() << "a normal between cap and side: " << n.x << " " << n.y << " " << n.z;
    }
    // Both kinds must occur, so that an empty or one-sided mesh cannot pass.
    EXPECT_GT(caps, 0);
    EXPECT_GT(sides, 0);

    // On a torus no normal leans on its neighbours' side of the tube: the loop closes smoothly.
    const auto torus = Lathe(TorusProfile(2.0f, 0.25f), 32);
    // The tube lies around a circle of radius 2, so the width is 2 * (2 + 0.25) = 4.5 and the
    // height 2 * 0.25 = 0.5.
    EXPECT_NEAR(torus->bounds.size().x, 4.5f, kNear);
    EXPECT_NEAR(torus->bounds.size().y, 0.5f, kNear);
    for (std::size_t i = 0; i < torus->vertices.size(); ++i) {
        const Vector3 p = torus->vertices[i];
        // The nearest point on the circle in the middle of the tube. The direction from there to
        // the vertex is the ideal normal, and a dot product above 0.97 allows about 14 degrees of
        // deviation.
        const Vector3 ring = glm::normalize(Vector3(p.x, 0, p.z)) * 2.0f;
        EXPECT_GT(glm::dot(torus->normals[i], glm::normalize(p - ring)), 0.97f) << "vertex " << i;
    }
}

TEST(PedestalMeshes, PlacedCopiesShareOneMesh) {
    const auto stud = Primitives::Sphere(0.1f, 8, 4);
    std::vector<Matrix4x4> around;
    // The right-hand matrix acts first: each copy moves 3 along z and is then turned around y by k
    // quarter turns. In the other order, all four would end up in the same place.
    for (int k = 0; k < 4; ++k)
        around.push_back(glm::rotate(Matrix4x4(1.0f), k * Mathf::PI * 0.5f, Vector3(0, 1, 0)) *
                         glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 3.0f)));
    const auto crown = Placed(*stud, around);
    ASSERT_TRUE(crown->IsValid());
    // The copies are written out into a single mesh, so vertices and indices both grow fourfold.
    EXPECT_EQ(crown->vertices.size(), 4 * stud->vertices.size());
    EXPECT_EQ(crown->indexCount(), 4 * stud->indexCount());
    // Two opposite studs of radius 0.1 at distance 3 span 2 * (3 + 0.1) = 6.2.
    EXPECT_NEAR(crown->bounds.size().x, 6.2f, kNear);
    EXPECT_NEAR(crown->bounds.size().y, 0.2f, kNear);
    for (const Vector3& n : crown->normals)
        EXPECT_NEAR(glm::length(n), 1.0f, kNear);
}

class Pedestals : public testing_support::EngineTest {
protected:
    // Registers the one tier described and builds it.
    GameObject* Build(const content::Json& tier) {
        content::Json sculpture;
        sculpture["_baseTemplates"] = content::Json::array({tier});
        const content::JsonFields fields(sculpture, "Sculptures/Test.json");
        ForgetPedestals(); // each test's tier, not an earlier test's of the same name
        const auto templates = RegisterPedestals("Sculptures/Test", fields);
        return templates.size() == 1 ? Instantiate(*templates.front()) : nullptr;
    }
    std::string ErrorOf(const content::Json& tier) {
        return testing_support::ContentErrorOf([&] { Build(tier); });
    }
};

TEST_F(Pedestals, PiecesBecomeChildrenAndTheColliderBoxesTheFirst) {
    GameObject* base = Build(content::Json::parse(R"({
        "pieces": [
            { "shape": "cylinder", "radius": 2.0, "height": 0.4, "bevel": 0.1, "color": "#ffffff" },
            { "shape": "torus", "radius": 2.05, "tube": 0.05, "position": [0, -0.2, 0], "color": "#d4af37" },
            { "shape": "sphere", "radius": 0.1, "segments": 6, "position": [0, -0.4, 0],
              "repeat": { "count": 12, "radius": 2.1 }, "color": "#d4af37" }
        ],
        "collider": { "layer": "Default" } })"));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->transform()->childCount(), 2);
    const Mesh* studs =
        base->transform()->GetChild(1)->gameObject()->GetComponent<MeshFilter>()->sharedMesh().get();
    ASSERT_NE(studs, nullptr);
    // The twelve studs stand at 2.1 with a radius of 0.1, so they span 2 * (2.1 + 0.1) = 4.4. The
    // tolerance is wider here because a sphere of six segments does not reach its full radius in
    // every direction.
    EXPECT_NEAR(studs->bounds.size().x, 4.4f, 0.05f);
    const auto* box = base->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The box follows the first piece alone: 2 * 2.0 wide and 0.4 high, centred at 0. The wider
    // studs and their lower position must neither enlarge nor shift it.
    EXPECT_NEAR(box->size().x, 4.0f, kNear);
    EXPECT_NEAR(box->size().y, 0.4f, kNear);
    EXPECT_NEAR(box->center().y, 0.0f, kNear);
}

// Pieces turned in the shape's own steps come with versions in fewer (never below 24), each
// straying further from the piece; a piece that gives its own count keeps it in every view.
TEST_F(Pedestals, RoundPiecesComeWithCoarserVersionsThatStrayByTheirChords) {
    GameObject* base = Build(content::Json::parse(R"({
        "pieces": [
            { "shape": "torus", "radius": 2.0, "tube": 0.1, "color": "#ffffff" },
            { "shape": "sphere", "radius": 0.5, "position": [0, 1, 0], "color": "#ffffff" },
            { "shape": "sphere", "radius": 0.1, "segments": 6, "color": "#d4af37" }
        ] })"));
    ASSERT_NE(base, nullptr);
    const auto* torus = base->GetComponent<MeshFilter>();
    ASSERT_EQ(torus->coarser().size(), 2u);
    const std::size_t fine = torus->sharedMesh()->indexCount();
    float before = 0.0f;
    for (const MeshFilter::Coarser& version : torus->coarser()) {
        EXPECT_LT(version.mesh->indexCount(), fine);
        EXPECT_GT(version.deviation, before);
        before = version.deviation;
        EXPECT_EQ(version.mesh->subMeshes.size(), torus->sharedMesh()->subMeshes.size());
    }
    // 48 steps against 24 about a ring 2.1 across its outside: 2.1 (cos(pi/48) - cos(pi/24)).
    EXPECT_NEAR(torus->coarser().back().deviation,
                2.1f * (std::cos(Mathf::PI / 48) - std::cos(Mathf::PI / 24)), 1e-4f);
    EXPECT_EQ(base->transform()->GetChild(0)->gameObject()->GetComponent<MeshFilter>()->coarser().size(), 1u)
        << "a sphere of 32 steps: 24";
    EXPECT_TRUE(base->transform()->GetChild(1)->gameObject()->GetComponent<MeshFilter>()->coarser().empty())
        << "six facets asked for";
}

TEST_F(Pedestals, BadPiecesAreNamed) {
    struct Case {
        const char* piece;
        std::vector<std::string> says;
    };
    // Each case lists the texts its error must contain. An unknown shape must be answered with the
    // known ones, "lathe" among them. Five profile numbers cannot form pairs, and in [0, 0, -1, 1]
    // the second point has the radius -1. A scale of 0 on a single axis is enough to be refused.
    const Case cases[] = {
        {R"({ "shape": "cone", "radius": 1, "height": 1, "color": "#fff" })",
         {"pieces[0].shape", "\"lathe\""}},
        {R"({ "shape": "torus", "radius": 1, "color": "#fff" })", {"pieces[0].tube"}},
        {R"({ "shape": "cylinder", "radius": 1, "height": 1, "bevel": -0.1, "color": "#fff" })",
         {"pieces[0].bevel"}},
        {R"({ "shape": "lathe", "profile": [0, 0, 1, 0, 1], "color": "#fff" })",
         {"pieces[0].profile", "pairs"}},
        {R"({ "shape": "lathe", "profile": [0, 0, -1, 1], "color": "#fff" })",
         {"pieces[0].profile", "below 0"}},
        {R"({ "shape": "sphere", "radius": 1, "segments": 2, "color": "#fff" })", {"pieces[0].segments"}},
        {R"({ "shape": "sphere", "radius": 1, "scale": [1, 0, 1], "color": "#fff" })", {"pieces[0].scale"}},
        {R"({ "shape": "sphere", "radius": 1, "repeat": { "count": 0, "radius": 1 }, "color": "#fff" })",
         {"pieces[0].repeat.count"}},
    };
    for (const Case& c : cases) {
        content::Json tier;
        tier["pieces"] = content::Json::array({content::Json::parse(c.piece)});
        const std::string error = ErrorOf(tier);
        // Checked text by text, each time together with the file and the tier, so that a failure
        // shows which part of the message is absent.
        for (const std::string& part : c.says)
            EXPECT_THAT(error, AllOf(HasSubstr("Sculptures/Test.json"), HasSubstr("_baseTemplates[0]"),
                                     HasSubstr(part)))
                << c.piece;
    }
}

} // namespace
