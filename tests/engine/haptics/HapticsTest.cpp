/*
 * Checks that a light impact is counted and handed to the backend while haptics are on, and that
 * an engine reset restores the switch and the count.
 */
#include "tests/support/EngineTest.h"

#include "engine/haptics/Haptics.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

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
    int felt = 0;
    Haptics::SetBackend([&] { ++felt; });
    Haptics::LightImpact();
    Haptics::SetHapticsActive(false);
    Haptics::LightImpact();
    Haptics::LightImpact();
    EXPECT_FALSE(Haptics::IsHapticsActive());
    EXPECT_EQ(Haptics::LightImpactCount(), 1);
    EXPECT_EQ(felt, 1);
    // Impacts made while off are dropped, not saved up: the count goes from 1 to 2.
    Haptics::SetHapticsActive(true);
    Haptics::LightImpact();
    EXPECT_EQ(Haptics::LightImpactCount(), 2);
    EXPECT_EQ(felt, 2);
}

TEST_F(Vibration, ResetSwitchesBackOnAndClearsTheCount) {
    Haptics::LightImpact();
    Haptics::SetHapticsActive(false);
    Engine::Reset();
    EXPECT_TRUE(Haptics::IsHapticsActive());
    EXPECT_EQ(Haptics::LightImpactCount(), 0);
}

} // namespace
