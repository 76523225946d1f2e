#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/runtime/Engine.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace testing_support;

namespace {

struct FixedCounter : Component {
    int fixed = 0;
    float fixedDelta = 0;
    void FixedUpdate() override {
        ++fixed;
        // Read inside the fixed step, where deltaTime is expected to be the step's length and not
        // that of the surrounding frame.
        fixedDelta = Time::deltaTime;
    }
};

struct FixedCase {
    const char* name;
    std::vector<float> frames;
    float timeScale;
    int expectedSteps;
};

class FixedSteps : public EngineTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedSteps, CountForASequenceOfFrameTimes) {
    const FixedCase& c = GetParam();
    auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    // A frame of zero length starts the component without adding time, so the sequence below
    // begins with nothing accumulated.
    Frames(1, 0.0f); // start it
    Time::timeScale = c.timeScale;
    for (float dt : c.frames)
        Engine::Tick(dt);
    EXPECT_EQ(counter->fixed, c.expectedSteps);
    if (c.expectedSteps > 0) {
        EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , FixedSteps,
    ::testing::Values(FixedCase{"sixtyFramesAreFiftySteps", std::vector<float>(60, 1.0f / 60.0f), 1.0f, 50},
                      FixedCase{"shortFramesAccumulate", {0.01f, 0.01f, 0.01f}, 1.0f, 1},
                      FixedCase{"oneLongFrameCatchesUp", {0.1f}, 1.0f, 5},
                      FixedCase{"hitchIsCutToAThirdOfASecond", {2.0f}, 1.0f, 16},
                      FixedCase{"halfSpeedHalvesSteps", std::vector<float>(60, 1.0f / 60.0f), 0.5f, 25},
                      FixedCase{"stoppedTimeNoSteps", {0.5f, 0.5f}, 0.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Timer : Component {
    int fired = 0;
    std::vector<std::int64_t> frames;
};

class DelayedCallsTest : public EngineTest {};

TEST_F(DelayedCallsTest, InvokingTheSameKeyRestartsTheTimer) {
    auto* t = GameObject::Create("t")->AddComponent<Timer>();
    auto fire = [t] { t->frames.push_back(Time::frameCount); };
    t->Invoke("go", 0.5f, fire);
    Frames(20);
    t->Invoke("go", 0.5f, fire); // restart at frame 20: due at frame 50
    EXPECT_TRUE(t->IsInvoking("go"));
    Frames(40);
    // A single entry shows that the second call replaced the first, which would have fired at
    // frame 30. The half second is counted again from frame 20: 20 + 30 = 50.
    EXPECT_EQ(t->frames, std::vector<std::int64_t>{50});
    EXPECT_FALSE(t->IsInvoking("go"));
}

TEST_F(DelayedCallsTest, CancelAndDropWithComponent) {
    auto* t = GameObject::Create("t")->AddComponent<Timer>();
    t->Invoke("a", 0.1f, [t] { ++t->fired; });
    t->Invoke("b", 0.1f, [t] { ++t->fired; });
    t->CancelInvoke("a");
    Frames(10);
    EXPECT_EQ(t->fired, 1);
    // Kept in the test and not in the component, as it is read after the component has been
    // destroyed.
    int orphanFired = 0;
    t->Invoke("c", 0.1f, [&] { ++orphanFired; });
    Destroy(t->gameObject());
    Frames(20);
    EXPECT_EQ(orphanFired, 0);
}

TEST_F(DelayedCallsTest, DueCallsRunEarliestFirstAndMayReArmThemselves) {
    auto* t = GameObject::Create("t")->AddComponent<Timer>();
    std::vector<std::string> order;
    t->Invoke("late", 0.05f, [&] { order.push_back("late"); });
    t->Invoke("early", 0.02f, [&] { order.push_back("early"); });
    // The function captures itself by reference to arm itself again, so it must stay alive while
    // the frames run.
    std::function<void()> again = [&] {
        order.push_back("again");
        // The first round leaves three entries, so it arms again at sizes 3, 4 and 5 and stops at
        // 6, which makes four runs in all.
        if (order.size() < 6)
            t->Invoke("again", 0.1f, again);
    };
    t->Invoke("again", 0.1f, again);
    // All three calls fall due in this one frame and run by due time, not by the order of arming.
    // The call armed again from inside is due 0.1 s later, so it waits for the next frame.
    Frames(1, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "again"}));
    Frames(3, 0.1f);
    EXPECT_EQ(std::count(order.begin(), order.end(), "again"), 4);
}

TEST(RandomTest, RangesAndSeeding) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Random::Range(0.0f, 1.0f));
    Random::InitState(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random::Range(0.0f, 1.0f), first[static_cast<std::size_t>(i)]);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 3000; ++i) {
        // The integer range excludes its upper bound, giving 2, 3 or 4, while the float range may
        // return both ends.
        const int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        ++seen[static_cast<std::size_t>(v - 2)];
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // An even spread gives about 1000 of the 3000 draws to each value. The fixed seed keeps the
    // counts the same from run to run.
    for (int n : seen)
        EXPECT_GT(n, 800);
    EXPECT_EQ(Random::Range(3, 3), 3);
}

class WallClockTest : public EngineTest {};

TEST_F(WallClockTest, AStartRunsOnWithTheUnscaledGameClock) {
    const auto start = WallClock::ParseUtc("2027-01-03T08:00:00Z");
    ASSERT_TRUE(start);
    Frames(30); // game time before the start is not counted
    WallClock::StartAt(*start);
    EXPECT_EQ(WallClock::FormatUtc(WallClock::Now()), "2027-01-03T08:00:00Z");
    Time::timeScale = 0.5f;
    Frames(120, 0.25f); // 30 s of unscaled time
    EXPECT_EQ(WallClock::FormatUtc(WallClock::Now()), "2027-01-03T08:00:30Z");
    Engine::Reset();
    EXPECT_FALSE(WallClock::IsSet());
    EXPECT_GT(WallClock::Now(), std::chrono::system_clock::now() - std::chrono::minutes(1));
}

TEST(WallClockText, OnlyTheUtcFormWithARealDateParses) {
    for (const char* good : {"1970-01-01T00:00:00Z", "2028-02-29T23:59:59Z", "2200-12-31T12:00:00Z"}) {
        const auto parsed = WallClock::ParseUtc(good);
        ASSERT_TRUE(parsed) << good;
        EXPECT_EQ(WallClock::FormatUtc(*parsed), good);
    }
    for (const char* bad :
         {"", "2027-01-03T08:00:00", "2027-01-03 08:00:00Z", "2027-1-03T08:00:00Z", "2027-02-29T08:00:00Z",
          "2027-01-03T24:00:00Z", "2027-01-03T08:60:00Z", "1969-12-31T23:59:59Z", "2201-01-01T00:00:00Z",
          "2027-01-03T08:00:00+01:00", "+027-01-03T08:00:00Z"})
        EXPECT_FALSE(WallClock::ParseUtc(bad)) << bad;
}

} // namespace
