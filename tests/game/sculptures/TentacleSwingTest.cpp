// The tentacle's swing against the base: the rig's own check and the engine's physics agree
// that the tip enters the base twice per cycle, at every angle and speed the game uses.
#include "content/builders/sculptures/MedusaTentacle.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Engine.h"
#include "game/sculptures/ColliderEvents.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <map>

using namespace engine;
using content::sculptures::TentacleAssets;
using content::sculptures::TentacleBaseContact;
using content::sculptures::TentacleRig;

namespace {

constexpr int kBaseLayer = 8;

// A base whose top is at y = 1, and the holder high enough for the tip to dip 0.12 into it.
TentacleBaseContact ContactFor(const TentacleRig& rig, float dip = 0.12f) {
    float lowest = 1e9f;
    for (int s = 0; s < 400; ++s)
        lowest = std::min(lowest, content::sculptures::TentacleTip(rig, static_cast<float>(s) / 400).y);
    TentacleBaseContact contact;
    contact.baseCenter = {0, 0.5f, 0};
    contact.baseSize = {7, 1, 7};
    contact.holderPosition = {0, 1.0f - dip + rig.colliderRadius - lowest, 0};
    return contact;
}

class TentacleSwing : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Layers::Define(kBaseLayer, "SculptureBase");
        Layers::Define(9, "Decor");
    }
    void TearDown() override {
        EngineTest::TearDown();
        Layers::ResetToDefaults();
    }

    GameObject* Box(const TentacleBaseContact& contact, int layer) {
        GameObject* base = GameObject::Create("Base");
        base->layer = layer;
        base->transform()->SetPosition(contact.baseCenter);
        base->AddComponent<BoxCollider>()->SetSize(contact.baseSize);
        return base;
    }

    // Entries of the tip into objects of each layer while the tentacle swings `cycles` times.
    std::map<int, int> Swing(const TentacleAssets& assets, const TentacleBaseContact& contact, float yaw,
                             float speed, int cycles) {
        GameObject* holder = GameObject::Create("Parts");
        holder->transform()->SetPosition(contact.holderPosition);
        GameObject* part = GameObject::Create("Tentacle", holder->transform());
        part->transform()->SetLocalEulerAngles({0, yaw, 0});
        auto built = content::sculptures::BuildTentacleModel(*part, assets);
        auto* animator = built.model->GetComponent<Animator>();
        animator->SetFloat("acceleration", speed);
        std::map<int, int> entries;
        built.tip->GetComponent<ColliderEvents>()->TriggerEnter.Add(
            [&](ColliderEvents&, Collider& other) { ++entries[other.gameObject()->layer]; });
        // Whole cycles of the animator, counted by its own clock.
        while (animator->GetCurrentAnimatorStateInfo(0).normalizedTime < static_cast<float>(cycles))
            Frames(1);
        return entries;
    }
};

TEST_F(TentacleSwing, TheTipEntersTheBaseTwicePerCycleAtEveryAngleAndSpeed) {
    const TentacleRig rig;
    const TentacleAssets assets = content::sculptures::MakeTentacleAssets(rig);
    const TentacleBaseContact contact = ContactFor(rig);
    ASSERT_EQ(content::sculptures::CheckTentacleTouches(rig, contact, 8, 2.5f, 0.04f), "");
    struct Case {
        float yaw, speed;
    };
    for (const Case c : {Case{0, 1.0f}, Case{45, 1.2f}, Case{51.43f, 2.5f}, Case{315, 2.5f}}) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " speed " << c.speed);
        Engine::Reset();
        Box(contact, kBaseLayer);
        Box({{0, 5, 0}, {9, 0.2f, 9}}, 9)->name = "Decor above";
        const auto entries = Swing(assets, contact, c.yaw, c.speed, 6);
        // The first touch may fall on either side of the start.
        EXPECT_NEAR(entries.count(kBaseLayer) ? entries.at(kBaseLayer) : 0, 12, 1);
        EXPECT_EQ(entries.size(), 1u) << "the tip touches nothing but the base";
    }
}

TEST_F(TentacleSwing, TheCheckRejectsSwingsThatDoNotTouchTwice) {
    const TentacleRig rig;
    TentacleBaseContact contact = ContactFor(rig);
    struct Case {
        const char* what;
        float holderShift;
        const char* says;
    };
    for (const Case c : {Case{"too high", 0.5f, "never touches the base"},
                         Case{"too low", -0.85f, "never leaves the base"}}) {
        SCOPED_TRACE(c.what);
        TentacleBaseContact moved = contact;
        moved.holderPosition.y += c.holderShift;
        EXPECT_THAT(content::sculptures::CheckTentacleTouches(rig, moved, 8, 2.5f, 0.04f),
                    testing::HasSubstr(c.says));
    }
    // Barely dipping in: the touch is too short for the physics steps at speed 2.5.
    TentacleBaseContact grazing = ContactFor(rig, 0.002f);
    EXPECT_THAT(content::sculptures::CheckTentacleTouches(rig, grazing, 8, 2.5f, 0.04f),
                testing::HasSubstr("physics steps"));
    // A base narrower than the tips' circle is missed at the angles where the box is narrow.
    TentacleBaseContact narrow = contact;
    narrow.baseSize = {0.5f, 1, 0.5f};
    EXPECT_THAT(content::sculptures::CheckTentacleTouches(rig, narrow, 8, 2.5f, 0.04f),
                testing::HasSubstr("never touches"));
}

TEST_F(TentacleSwing, SegmentMeshesAreValidAndTaper) {
    TentacleRig rig;
    const auto meshes = content::sculptures::MakeTentacleMeshes(rig);
    ASSERT_EQ(meshes.size(), static_cast<std::size_t>(rig.segments));
    float previousWidth = 1e9f;
    float length = 0;
    for (const auto& mesh : meshes) {
        EXPECT_TRUE(mesh->IsValid()) << mesh->name;
        EXPECT_LT(mesh->bounds.size().x, previousWidth) << mesh->name;
        previousWidth = mesh->bounds.size().x;
        length += rig.SegmentLength(static_cast<int>(&mesh - &meshes[0]));
    }
    EXPECT_NEAR(length, rig.length, 1e-4f);
}

} // namespace
