/*
 * Checks how a component's coroutines start, wait, nest and stop, counted in engine frames. The
 * host's coroutines log their steps with the frame number, and a test starts one, advances a set
 * number of frames and compares the whole log, so a step in the wrong frame fails as surely as a
 * missing one. Frame 0 is the time before the first advance. Where the host itself may be
 * destroyed, the log is kept in the test instead.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace testing_support;
using ::testing::ElementsAre;

namespace {

struct Host : Component {
    std::vector<std::string> log;
    bool flag = false;
    // Appends the frame in which the step ran, so "begin" logged before any frame has run becomes
    // "begin@0".
    void Note(std::string s) { log.push_back(s + "@" + std::to_string(Time::frameCount)); }

    Routine Waits(float seconds, bool realtime) {
        Note("begin");
        if (realtime)
            co_await WaitForSecondsRealtime(seconds);
        else
            co_await WaitForSeconds(seconds);
        Note("end");
    }
    Routine Child() {
        Note("child-begin");
        co_await NextFrame();
        co_await NextFrame();
        Note("child-end");
    }
    Routine Parent() {
        Note("parent-begin");
        // The parent stays suspended until the child has run to its end, then goes on in that same
        // frame.
        co_await Child();
        Note("parent-after-child");
        co_await Child();
        Note("parent-end");
    }
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        Note("until");
    }
    Routine Forever() {
        while (true) {
            Note("tick");
            co_await NextFrame();
        }
    }
    Routine StopsItself() {
        Note("a");
        StopAllRoutines();
        Note("b"); // runs on to the next wait, as the stop takes effect there
        co_await NextFrame();
        // Reached only if the stop above failed to hold at the wait, so its absence from the log
        // is what the test looks for.
        Note("never");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        Note("fixed");
    }
    // The condition runs `act` on its third test; the log lives outside, as the host may go.
    Routine UntilActing(void (*act)(Host&), std::vector<std::string>* outside) {
        // The counter lives in the coroutine's frame and the condition holds a reference to it. It
        // is read again after act has run, so that frame has to survive until the condition
        // returns, even when act destroys the host.
        int tests = 0;
        co_await WaitUntil([this, act, outside, &tests] {
            outside->push_back("test");
            if (++tests == 3)
                act(*this);
            // True on the third test, so the wait itself is satisfied. If the stop were lost, the
            // routine would resume and log "after".
            return tests >= 3;
        });
        outside->push_back("after");
    }
};

class Routines : public EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

// The body runs up to its first wait inside StartRoutine, hence "begin@0" with no frame advanced.
// A wait of zero seconds still costs one frame, hence "end@1".
TEST_F(Routines, FirstStepsRunInsideStartAndAWaitNeverResumesInTheSameFrame) {
    host->StartRoutine(host->Waits(0.0f, false));
    EXPECT_THAT(host->log, ElementsAre("begin@0"));
    Frames(1);
    EXPECT_THAT(host->log, ElementsAre("begin@0", "end@1"));
}

struct WaitCase {
    const char* name;
    float seconds;
    bool realtime;
    float timeScale;
    int expectedFrame; // frame in which the routine resumes at 60 frames per second
};

class RoutineWaits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeOnTheVirtualClock) {
    const WaitCase& c = GetParam();
    Time::timeScale = c.timeScale;
    host->StartRoutine(host->Waits(c.seconds, c.realtime));
    // Longer than the slowest case, which resumes at frame 120, so a routine that has not ended by
    // now is a failure and not a matter of too few frames.
    Frames(200);
    ASSERT_EQ(host->log.size(), 2u);
    EXPECT_EQ(host->log[1], "end@" + std::to_string(c.expectedFrame));
}

// The frame is the wait divided by the clock's advance per frame. One scaled second at half speed
// gains 1/120 s a frame and takes 120 frames, while a realtime wait ignores the scale: 0.25 s
// takes 15 frames even at scale 0.
INSTANTIATE_TEST_SUITE_P(, RoutineWaits,
                         ::testing::Values(WaitCase{"oneSecond", 1.0f, false, 1.0f, 60},
                                           WaitCase{"halfSecond", 0.5f, false, 1.0f, 30},
                                           WaitCase{"scaledAtHalfSpeed", 1.0f, false, 0.5f, 120},
                                           WaitCase{"realtimeIgnoresScale", 1.0f, true, 0.5f, 60},
                                           WaitCase{"pausedScaleRealtime", 0.25f, true, 0.0f, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// At scale 0 the scaled clock gains nothing, so "begin" stays the sole entry however many frames
// pass.
TEST_F(Routines, ScaledWaitNeverEndsWhileTimeIsStopped) {
    Time::timeScale = 0.0f;
    host->StartRoutine(host->Waits(0.1f, false));
    Frames(100);
    EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
    host->StartRoutine(host->Parent());
    // Each child waits two frames: the first runs from frame 0 to 2, the second from 2 to 4. The
    // two frames left over show that nothing is logged after the parent ends.
    Frames(6);
    EXPECT_THAT(host->log,
                ElementsAre("parent-begin@0", "child-begin@0", "child-end@2", "parent-after-child@2",
                            "child-begin@2", "child-end@4", "parent-end@4"));
}

TEST_F(Routines, WaitUntilTestsOncePerFrame) {
    host->StartRoutine(host->Until());
    Frames(3);
    EXPECT_TRUE(host->log.empty());
    // Set between frames 3 and 4, so the test made in frame 4 is the first that can see it.
    host->flag = true;
    Frames(1);
    EXPECT_THAT(host->log, ElementsAre("until@4"));
}

TEST_F(Routines, DeactivationAndDestructionStopRoutinesAndFreeTheirFrames) {
    RoutineHandle h = host->StartRoutine(host->Forever());
    Frames(2);
    EXPECT_TRUE(h.IsRunning());
    host->gameObject()->SetActive(false);
    // Checked without advancing a frame: deactivation stops the routine at once. Destroy below is
    // given one frame before its check.
    EXPECT_FALSE(h.IsRunning());
    const auto ticks = host->log.size();
    host->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(host->log.size(), ticks) << "reactivation does not restart stopped routines";

    h = host->StartRoutine(host->Forever());
    Destroy(host->gameObject());
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
}

struct StopInConditionCase {
    const char* name;
    void (*act)(Host&);
};

class StopInCondition : public Routines, public ::testing::WithParamInterface<StopInConditionCase> {};

// The condition's own frame is the routine's: stopping it from there must wait until the
// condition has returned (ASan sees the frame used after it is freed otherwise).
TEST_P(StopInCondition, TakesEffectWhenTheConditionReturns) {
    std::vector<std::string> outside;
    RoutineHandle h = host->StartRoutine(host->UntilActing(GetParam().act, &outside));
    Frames(5);
    // Three tests and no "after" show that the routine neither resumed nor had its condition
    // tested again, though the condition returned true and frames remained.
    EXPECT_THAT(outside, ElementsAre("test", "test", "test"));
    EXPECT_FALSE(h.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Routines, StopInCondition,
    ::testing::Values(
        StopInConditionCase{"DeactivatesItsObject", [](Host& h) { h.gameObject()->SetActive(false); }},
        StopInConditionCase{"StopsItsRoutines", [](Host& h) { h.StopAllRoutines(); }},
        StopInConditionCase{"DestroysItsObjectAtOnce", [](Host& h) { DestroyImmediate(h.gameObject()); }},
        StopInConditionCase{"DestroysItsComponentAtOnce", [](Host& h) { DestroyImmediate(&h); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, StartOnAnInactiveObjectFailsWithAWarning) {
    host->gameObject()->SetActive(false);
    RoutineHandle h = host->StartRoutine(host->Forever());
    // The returned handle is empty, and the empty log shows that the body did not run even as far
    // as its first wait.
    EXPECT_FALSE(h);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(WarningCount(), 1);
}

TEST_F(Routines, StopByHandleAndFromInsideItself) {
    RoutineHandle a = host->StartRoutine(host->Forever());
    host->StopRoutine(a);
    host->StopRoutine(a); // a stale handle is harmless
    // The first routine logged a "tick" as it started, which would otherwise precede the entries
    // compared below.
    host->log.clear();
    host->StartRoutine(host->StopsItself());
    Frames(2);
    EXPECT_THAT(host->log, ElementsAre("a@0", "b@0"));
}

TEST_F(Routines, WaitForFixedUpdateResumesAfterTheNextPhysicsStep) {
    host->StartRoutine(host->Fixed());
    // The fixed step is 0.02 s. One frame of 0.01 s falls short of it, and the second completes
    // it, so the routine resumes in frame 2.
    Frames(1, 0.01f); // no fixed step yet
    EXPECT_TRUE(host->log.empty());
    Frames(1, 0.01f);
    EXPECT_THAT(host->log, ElementsAre("fixed@2"));
}

} // namespace
