// A part's burst: the broken copy, where it stands, how its pieces fly and when it goes.
#include "tests/support/EngineTest.h"
#include "tests/support/GameSceneTestSculpture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace testing_support;

namespace {

// Builds the smallest setting in which a part can burst. The sculpture stands at (10, 0, 0) and
// the part at (0, 2, 0) inside it, turned by 90 degrees, so a copy that ignored the parent's place
// or the part's turn would show up in the tests.
class PartBurst : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Templates::Register("Test/Pieces", [](GameObject& root) {
            for (int i = 0; i < 3; ++i) {
                GameObject* piece = GameObject::Create("Piece", root.transform());
                // The pieces stand side by side at x = -1, 0 and 1. Being half a unit up, even the
                // middle one has a direction that leads away from the model's centre.
                piece->transform()->SetLocalPosition({static_cast<float>(i) - 1.0f, 0.5f, 0.0f});
                piece->AddComponent<BoxCollider>();
                // Without gravity the speed of a piece comes from the burst alone.
                piece->AddComponent<Rigidbody>()->SetUseGravity(false);
                piece->AddComponent<MeshRenderer>(
                    std::vector<std::shared_ptr<Material>>{Material::Create("piece")});
            }
        });
        // The copy for list position 2, placed by the template itself.
        Templates::Register("Test/BrokenAt2", [](GameObject& root) {
            // A place unlike the part's own, so a test can tell whether Break moved the copy.
            root.transform()->SetLocalPosition({0.0f, 7.0f, 0.0f});
            GameObject::Create("Piece", root.transform())->AddComponent<Rigidbody>();
        });
        sculpture = GameObject::Create("Sculpture")->AddComponent<TestSculpture>();
        sculpture->transform()->SetPosition({10, 0, 0});
        GameObject* object = GameObject::Create("Part", sculpture->transform());
        object->SetActive(false); // wakes once its model is set
        object->transform()->SetLocalPosition({0, 2, 0});
        object->transform()->SetLocalEulerAngles({0, 90, 0});
        model = GameObject::Create("Model", object->transform());
        model->AddComponent<MeshRenderer>(std::vector<std::shared_ptr<Material>>{Material::Create("part")});
        part = object->AddComponent<TestPart>();
        part->_partModel = model->transform();
        object->SetActive(true);
    }

    TestSculpture* sculpture = nullptr;
    GameObject* model = nullptr;
    TestPart* part = nullptr;
};

// 299 frames at 60 per second are 4.98 s, when the copy still exists; two more make 5.02 s, when
// it is gone.
TEST_F(PartBurst, TheBrokenCopyStandsWhereThePartStandsAndLivesFiveSeconds) {
    part->_brokenPartTemplate = Templates::Find("Test/Pieces");
    GameObject* broken = part->Break(0);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->transform()->parent(), sculpture->transform());
    const Vector3 at = broken->transform()->position() - part->transform()->position();
    EXPECT_LT(glm::length(at), 1e-4f);
    EXPECT_NEAR(broken->transform()->eulerAngles().y, 90.0f, 1e-3f);
    // The Ref turns false once the object is destroyed, which a raw pointer could not tell.
    Ref<GameObject> copy(broken);
    Frames(299, 1.0f / 60.0f);
    EXPECT_TRUE(copy);
    Frames(2, 1.0f / 60.0f);
    EXPECT_FALSE(copy) << "gone 5 s after the burst";
    EXPECT_TRUE(part->gameObject()->activeSelf()) << "the part itself is the caller's";
}

TEST_F(PartBurst, PiecesFlyApartWithASlightSpinAboutTheirOwnZAxis) {
    part->_brokenPartTemplate = Templates::Find("Test/Pieces");
    GameObject* broken = part->Break(0);
    const Vector3 centre = model->transform()->position();
    for (Rigidbody* body : broken->GetComponentsInChildren<Rigidbody>()) {
        // A positive dot product with the way from the model's centre to the piece means that the
        // piece moves outwards, whatever its exact direction.
        const Vector3 away = body->transform()->position() - centre;
        EXPECT_GT(glm::dot(body->velocity(), away), 0.0f) << "pushed away from the model";
        // The copy is turned like the part, so the pieces' own z is the world's x here.
        const Vector3 spin = body->angularVelocity();
        EXPECT_GT(glm::length(spin), 0.0f);
        // The cross product of parallel vectors is zero, so this holds only if the spin is about
        // the piece's own forward axis.
        EXPECT_LT(glm::length(glm::cross(spin, body->transform()->forward())), 1e-7f);
    }
}

// With no template set, Break adds the list position to the path: 2 finds the registered
// "Test/BrokenAt2". Position 3 has no such template, so the result is null and the missing name is
// logged.
TEST_F(PartBurst, WithoutATemplateTheCopyForTheListPositionKeepsItsOwnPlace) {
    part->_brokenPartPath = "Test/BrokenAt";
    GameObject* broken = part->Break(2);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->transform()->parent(), sculpture->transform());
    EXPECT_EQ(broken->transform()->localPosition(), (Vector3{0, 7, 0}));
    EXPECT_EQ(part->Break(3), nullptr) << "no template for that position";
    EXPECT_TRUE(LogContains("Test/BrokenAt3"));
}

TEST_F(PartBurst, PiecesTakeThePartsColourWhenAsked) {
    part->_brokenPartTemplate = Templates::Find("Test/Pieces");
    part->_copyColorWhenBreak = true;
    // Sets the part's own material instance just before the burst; the pieces must take this
    // colour, not the one they were created with.
    part->_renderer->material()->color = {0.2f, 0.4f, 0.6f, 1.0f};
    GameObject* broken = part->Break(0);
    for (MeshRenderer* piece : broken->GetComponentsInChildren<MeshRenderer>())
        EXPECT_EQ(piece->material()->color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

} // namespace
