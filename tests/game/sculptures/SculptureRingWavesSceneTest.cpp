// The ring level in the whole game scene, driven through its buttons as a player would: a
// bought ring rises into its place and pays with labels, and a merge plays its burst at the
// size of the main ring's position.
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/economy/MoneyManager.h"
#include "game/sculptures/MergeRingsEffect.h"
#include "game/sculptures/RingPart.h"
#include "game/sculptures/SculptureRingWaves.h"
#include "tests/support/GameSceneTest.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

class RingsScene : public testing_support::GameSceneTest {
protected:
    void Press(const char* button) {
        const auto at = Automation::LocateUi(button);
        ASSERT_TRUE(at) << button;
        Tap(*at);
    }
    SculptureRingWaves* Rings() const { return dynamic_cast<SculptureRingWaves*>(Sculpture()); }
};

TEST_F(RingsScene, ABoughtRingRisesPaysWithLabelsAndAGroupMergesWithItsBurst) {
    StartGame();
    ASSERT_NE(Rings(), nullptr) << "level 0 is the ring level";
    Press("BuyParts");
    ASSERT_EQ(Rings()->PartsCount(), 1);
    auto* ring = dynamic_cast<RingPart*>(Rings()->Parts()[0].Get());
    EXPECT_FALSE(ring->CanMove);
    Seconds(1.0f);
    EXPECT_TRUE(ring->CanMove);
    EXPECT_EQ(ring->Radius(), Rings()->RingSizes()[0]);

    // Two crossings a cycle: within a few seconds the ring has paid and its labels float.
    const std::uint64_t before = Dump()["coins"][0].get<std::uint64_t>();
    Seconds(2.5f);
    EXPECT_GT(Dump()["coins"][0].get<std::uint64_t>(), before);
    EXPECT_GT(Dump()["ui"]["labels"].get<int>(), 0);

    // As many more as make a merge group.
    MoneyManager::Instance()->AddMoney(10'000);
    for (int i = 1; i < Rings()->PartsCountToMerge(); ++i)
        Press("BuyParts");
    Seconds(1.0f);
    ASSERT_TRUE(Dump()["sculpture"]["canMerge"].get<bool>());
    Press("BuyMerge");
    EXPECT_TRUE(Dump()["sculpture"]["merging"].get<bool>());
    MergeRingsEffect* burst = nullptr;
    for (int frame = 0; frame < 60 && !burst; ++frame) {
        Seconds(1.0f / 60.0f);
        burst = FindObjectOfType<MergeRingsEffect>();
    }
    ASSERT_NE(burst, nullptr) << "the merge plays its burst";
    ASSERT_FALSE(burst->_particles.empty());
    EXPECT_FLOAT_EQ(burst->_particles[0]->shape.radius,
                    burst->OriginRadiuses()[0] * Rings()->MergeEffectSizes()[0]);
    EXPECT_TRUE(burst->_particles[0]->isPlaying());
    Seconds(1.0f);
    EXPECT_FALSE(Dump()["sculpture"]["merging"].get<bool>());
    EXPECT_EQ(Dump()["sculpture"]["parts"], Json::parse("[2]"));
    // Back in the pool after its duration, at its authored size again.
    Seconds(2.0f);
    EXPECT_FALSE(burst->gameObject()->activeSelf());
    EXPECT_EQ(burst->_particles[0]->shape.radius, burst->OriginRadiuses()[0]);
}

} // namespace
