// Named effects: lookup, placement, and their way back to the pool.
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/pool/Pools.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/ParticlesDataSO.h"
#include "game/presentation/ParticlesManager.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

// Covers each kind of table entry: a name listed twice, a system below the template's root, and a
// name with a null template. RingsBaseUpgrade is left out on purpose, as the name with no entry.
class Effects : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"Test/Burst", "Test/Other"})
            Templates::Register(name, [](GameObject& root) {
                auto* system = root.AddComponent<ParticleSystem>();
                // The particles live 5 s but the system runs for 1.5 s, so a return after 1.5 s
                // can be told apart from one that waits for the last particle.
                system->main.duration = 1.5f;
                system->main.loop = false;
                system->main.playOnAwake = false;
                system->main.startLifetime = 5.0f;
                system->emission.bursts = {{0.0f, 5}};
            });
        Templates::Register("Test/Nested", [](GameObject& root) {
            // The system sits on a child and the root has none, so the object to scale or give
            // back is not the one that carries the system.
            GameObject::Create("System", root.transform())->AddComponent<ParticleSystem>()->main.playOnAwake =
                false;
        });
        data.particlesData = {
            {Particles::RingsMerge, Templates::Find("Test/Burst"), 2.0f, {0, 1, 0}},
            {Particles::RingsMerge, Templates::Find("Test/Other"), 1.0f, {0, 0, 0}},
            {Particles::MedusaMerge, Templates::Find("Test/Nested"), 3.0f, {0, 0, 0}},
            {Particles::MedusaBaseUpgrade, nullptr, 1.0f, {0, 0, 0}},
        };
        manager = GameObject::Create("Particles")->AddComponent<ParticlesManager>();
        // The manager holds a pointer to the fixture's table, so the table has to outlive it.
        manager->particlesData = &data;
    }

    ParticlesDataSO data;
    ParticlesManager* manager = nullptr;
};

TEST_F(Effects, TheFirstEntryOfANameIsPlayedAtThePointPlusItsOffset) {
    ParticleSystem* effect = manager->PlayParticleOnce(Particles::RingsMerge, {2, 0, 0});
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(manager->GetParticleData(Particles::RingsMerge)->particleObj, Templates::Find("Test/Burst"));
    EXPECT_EQ(effect->gameObject()->name, "Burst");
    // The point {2, 0, 0} plus the entry's offset {0, 1, 0}; the entry's scale of 2 goes to all
    // three axes. The second entry would have given {2, 0, 0} and scale 1.
    EXPECT_EQ(effect->transform()->position(), (Vector3{2, 1, 0}));
    EXPECT_EQ(effect->transform()->localScale(), (Vector3{2, 2, 2}));
    EXPECT_TRUE(effect->isPlaying());
}

TEST_F(Effects, AOneShotGoesBackToThePoolAfterItsMainDurationEvenWithParticlesAlive) {
    ParticleSystem* first = manager->PlayParticleOnce(Particles::RingsMerge, {0, 0, 0});
    Frames(30);
    ParticleSystem* second =
        manager->PlayParticleOnce(Particles::RingsMerge, {0, 0, 0}, Quaternion(1, 0, 0, 0));
    // The first effect is still out after half a second, so the pool cannot hand it over again.
    ASSERT_NE(second, first) << "two instances";
    // Frames since the first effect played: 30 + 58 = 88, or 1.47 s, just short of its return.
    // Three more make 91, or 1.52 s. The last 31 bring the second effect to 92 frames of its own.
    Frames(58);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_GT(first->particleCount(), 0);
    Frames(3);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "back 1.5 s after it played";
    EXPECT_TRUE(second->gameObject()->activeSelf());
    Frames(31);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    // Both instances are counted under the template they were made from, ready for the next play.
    EXPECT_EQ(Pools::CountInactive(*Templates::Find("Test/Burst")), 2);
}

TEST_F(Effects, AnEffectDestroyedWithANewParentIsNotGivenBack) {
    ParticleSystem* effect = manager->PlayParticleOnce(Particles::RingsMerge, {0, 0, 0});
    GameObject* parent = GameObject::Create("Base");
    // The effect now hangs below another object and dies with it before its 1.5 s are over. The
    // 100 frames, 1.67 s, run past the moment of return, which must cope with an effect that no
    // longer exists.
    effect->transform()->SetParent(parent->transform(), true);
    Destroy(parent);
    Frames(100);
    EXPECT_EQ(Pools::CountInactive(*Templates::Find("Test/Burst")), 0);
}

TEST_F(Effects, NamesWithoutATemplateOrAnEntryPlayNothing) {
    // The first name has an entry with a null template, the second has no entry at all; both end
    // in null.
    EXPECT_EQ(manager->PlayParticleOnce(Particles::MedusaBaseUpgrade, {0, 0, 0}), nullptr);
    EXPECT_EQ(manager->PlayParticleOnce(Particles::RingsBaseUpgrade, {0, 0, 0}), nullptr);
}

TEST_F(Effects, TheColouredFormSetsTheStartColourAndTheOwnedFormScalesTheParent) {
    const Color red{1, 0, 0, 1};
    ParticleSystem* coloured =
        manager->PlayParticleOnce(Particles::RingsMerge, {0, 0, 0}, Quaternion(1, 0, 0, 0), red);
    ASSERT_NE(coloured, nullptr);
    EXPECT_TRUE(coloured->main.startColor.IsConstant());
    EXPECT_EQ(coloured->main.startColor.min, red);

    ParticleSystem* owned = manager->PlayParticle(Particles::MedusaMerge, {0, 0, 0}, Quaternion(1, 0, 0, 0));
    ASSERT_NE(owned, nullptr);
    // The scale lands on the template's root, which here is the parent of the system. EffectObject
    // leads from the system back to that root, so a caller knows which object it owns.
    EXPECT_EQ(owned->transform()->parent()->localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(ParticlesManager::EffectObject(owned), owned->transform()->parent()->gameObject());
    // Ten seconds, far longer than a one-shot stays out.
    Frames(600);
    EXPECT_TRUE(owned->gameObject()->activeInHierarchy()) << "the caller owns it";
}

} // namespace
