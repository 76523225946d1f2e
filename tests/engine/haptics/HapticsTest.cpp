#include "tests/support/EngineTest.h"

#include "engine/haptics/Haptics.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace testing_support;

namespace {

class Vibration : public EngineTest {
protected:
    void TearDown() override {
        // The backend captures a local of the test by reference, so it must not stay installed
        // once the test has returned.
        Haptics::SetBackend({});
        EngineTest::TearDown();
    }
};

TEST_F(Vibration, ImpactsAreCountedAndPassedOnOnlyWhileActive) {
    std::vector<HapticImpact> felt;
    Haptics::SetBackend([&](HapticImpact impact) { felt.push_back(impact); });
    Haptics::LightImpact();
    Haptics::MediumImpact();
    Haptics::SetHapticsActive(false);
    Haptics::LightImpact();
    Haptics::MediumImpact();
    EXPECT_FALSE(Haptics::IsHapticsActive());
    EXPECT_EQ(Haptics::LightImpactCount(), 1);
    EXPECT_EQ(Haptics::MediumImpactCount(), 1);
    EXPECT_EQ(felt, (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Medium}));
    Haptics::SetHapticsActive(true);
    Haptics::LightImpact();
    EXPECT_EQ(Haptics::LightImpactCount(), 2);
    EXPECT_EQ(felt.size(), 3u);
    EXPECT_LT(Haptics::Milliseconds(HapticImpact::Light), Haptics::Milliseconds(HapticImpact::Medium));
}

TEST_F(Vibration, ResetSwitchesBackOnAndClearsTheCounts) {
    Haptics::LightImpact();
    Haptics::MediumImpact();
    Haptics::SetHapticsActive(false);
    Engine::Reset();
    EXPECT_TRUE(Haptics::IsHapticsActive());
    EXPECT_EQ(Haptics::LightImpactCount(), 0);
    EXPECT_EQ(Haptics::MediumImpactCount(), 0);
}

} // namespace
