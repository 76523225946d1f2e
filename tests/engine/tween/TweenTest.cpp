/*
 * Runs tweens inside a stepped engine and checks the values they write, when they start and end,
 * and which actions they call. A tween reads its start value through a getter when its delay is
 * over, writes through a setter as frames pass, and is removed when it completes unless told to
 * stay. Handles outlive their tweens and turn inert. Much of the rest is about lifetimes: a tween
 * ends with its subject, target, owner or material. Frame counts in the expectations assume 60
 * frames to the second unless a step is given.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace testing_support;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Tweening : public EngineTest {
protected:
    float value = 0;
    GameObject* owner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        owner = GameObject::Create("owner");
    }
    // Both lambdas hold this, so the tween reads and writes the fixture's own float and must not
    // run after the fixture is gone.
    Tween Value(float end, float duration) {
        return Tweens::To(
            owner, [this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    Transform* NewTransform(const char* name = "subject") { return GameObject::Create(name)->transform(); }
};

TEST_F(Tweening, FloatTweenUsesOutQuadByDefaultAndLandsExactlyOnItsEnd) {
    value = 10;
    bool completed = false;
    Tween t = Value(20, 1.0f).OnComplete([&] { completed = true; });
    Frames(30);
    EXPECT_NEAR(value, 17.5f, 1e-3f); // OutQuad(0.5) = 0.75 of the way
    EXPECT_FALSE(completed);
    Frames(30);
    EXPECT_EQ(value, 20.0f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t.IsActive()); // auto-killed: the handle is inert
}

TEST_F(Tweening, StartValueIsReadWhenTheDelayEndsNotWhenCreated) {
    value = 0;
    Value(10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(15);
    EXPECT_EQ(value, 0.0f);
    value = 5; // changed while the tween waits
    // The first 15 frames finish the 0.5 s delay and the other 30 make half of the movement. One
    // frame moves the value by 5/60, about 0.083, so the tolerance of 0.1 allows for the step in
    // which the delay ends.
    Frames(15 + 30);
    EXPECT_NEAR(value, 7.5f, 0.1f); // half way from 5 to 10
}

TEST_F(Tweening, TweenMadeDuringAFrameStartsItsClockThereAndAZeroLengthOneLandsAtOnce) {
    struct Spawner : Component {
        Transform* subject = nullptr;
        bool fired = false;
        void Update() override {
            if (std::exchange(fired, true))
                return;
            Tweens::LocalMoveX(subject, 6, 1.0f).SetEase(Ease::Linear);
            Tweens::Scale(subject, 3.0f, 0.0f);
        }
    };
    Transform* subject = NewTransform();
    GameObject::Create("spawner")->AddComponent<Spawner>()->subject = subject;
    Frames(1);
    EXPECT_EQ(subject->localPosition().x, 0.0f); // no time has passed for it yet
    EXPECT_EQ(subject->localScale(), Vector3(3.0f));
    Frames(30);
    EXPECT_NEAR(subject->localPosition().x, 3.0f, 1e-3f);
}

TEST_F(Tweening, PunchScaleShakesAndEndsExactlyAtItsStartScale) {
    Transform* t = NewTransform();
    t->SetLocalScale(Vector3(2.0f));
    bool moved = false, belowStart = false;
    Tweens::PunchScale(t, Vector3(0.5f), 1.0f, 3, 0.0f).OnUpdate([&] {
        moved |= t->localScale().x > 2.01f;
        belowStart |= t->localScale().x < 2.0f;
    });
    Frames(61);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(belowStart); // elasticity 0 never swings past the start
    EXPECT_EQ(t->localScale(), Vector3(2.0f));
}

TEST_F(Tweening, EndlessPunchIsBackAtTheStartAtEveryLoopBoundary) {
    Transform* t = NewTransform();
    Tween punch = Tweens::PunchScale(t, Vector3(0.1f), 1.0f, 3, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1);
    Frames(1, 0.25f);
    EXPECT_NE(t->localScale().x, 1.0f);
    // Four quarter-second steps make one loop and the 40 after them ten more, hence 11 completed
    // loops.
    Frames(3, 0.25f); // exactly one loop
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-6f);
    Frames(40, 0.25f);
    EXPECT_TRUE(punch.IsPlaying());
    EXPECT_EQ(punch.CompletedLoops(), 11);
}

TEST_F(Tweening, SpeedBasedRotationTakesDistanceOverSpeed) {
    Transform* t = NewTransform();
    bool done = false;
    // With SetSpeedBased the last argument of Rotate is a speed in degrees per second.
    Tween r = Tweens::Rotate(t, {0, 90, 0}, 60.0f).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] {
        done = true;
    });
    // The length depends on the distance from the start rotation, so it is read after the tween
    // has begun. At 1 degree per frame, 89 frames stand at 89 degrees and the 90th completes.
    Frames(1);
    EXPECT_NEAR(r.Duration(), 1.5f, 1e-3f); // 90 degrees at 60 per second
    Frames(88);
    EXPECT_FALSE(done);
    EXPECT_NEAR(t->eulerAngles().y, 89.0f, 0.05f);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_NEAR(t->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(Tweening, FastRotationTakesTheShortWayAcrossZero) {
    Transform* t = NewTransform();
    t->SetEulerAngles({0, 350, 0});
    float widest = 0;
    // Records the largest distance from the starting 350 degrees. The short way through 0 covers
    // 20 degrees, while the long way back would push this to 180.
    Tweens::Rotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        widest = std::max(widest, std::fabs(Mathf::DeltaAngle(350.0f, t->eulerAngles().y)));
    });
    Frames(30);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, t->eulerAngles().y), 0.0f, 0.05f); // half way is 0, not 180
    Frames(30);
    EXPECT_NEAR(t->eulerAngles().y, 10.0f, 1e-3f);
    EXPECT_NEAR(widest, 20.0f, 1e-3f);
}

TEST_F(Tweening, UnscaledDelayedCallIgnoresTimeScaleAndScaledOneFollowsIt) {
    Time::timeScale = 0.5f;
    int unscaledFired = 0, scaledFired = 0;
    // SetUpdate(true) puts the call on unscaled time, where 1 s is 60 frames; at a time scale of
    // 0.5 the other call needs 120.
    Tweens::DelayedCall(owner, 1.0f, [&] { ++unscaledFired; }).SetUpdate(true);
    Tweens::DelayedCall(owner, 1.0f, [&] { ++scaledFired; });
    Frames(59);
    EXPECT_EQ(unscaledFired, 0);
    Frames(1);
    EXPECT_EQ(unscaledFired, 1);
    EXPECT_EQ(scaledFired, 0);
    Frames(60);
    EXPECT_EQ(scaledFired, 1);
    EXPECT_EQ(unscaledFired, 1);
}

struct LoopCase {
    int loops;
    LoopType type;
    float seconds;  // how long to run, in quarter seconds of a 1-second tween
    float expected; // value of a linear tween from 0 to 1
    int completions;
};

class Loops : public Tweening, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, CountAndDirection) {
    const LoopCase& c = GetParam();
    int completions = 0;
    value = 0;
    Value(1, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    Frames(static_cast<int>(c.seconds * 4), 0.25f);
    EXPECT_NEAR(value, c.expected, 1e-5f);
    EXPECT_EQ(completions, c.completions);
}

// A loop starts every second, so the value follows from the time: Yoyo at 1.25 s is a quarter into
// its backward second loop, 0.75, and at 11.25 s it is in loop index 11, odd and so backward
// again. Two Yoyo loops finish at 0, where they began. An endless tween does not complete, so its
// count stays 0.
INSTANTIATE_TEST_SUITE_P(Tweening, Loops,
                         ::testing::Values(LoopCase{3, LoopType::Restart, 2.25f, 0.25f, 0},
                                           LoopCase{3, LoopType::Restart, 5.0f, 1.0f, 1},
                                           LoopCase{2, LoopType::Yoyo, 1.25f, 0.75f, 0},
                                           LoopCase{2, LoopType::Yoyo, 3.0f, 0.0f, 1},
                                           LoopCase{-1, LoopType::Restart, 10.5f, 0.5f, 0},
                                           LoopCase{-1, LoopType::Yoyo, 11.25f, 0.75f, 0}));

TEST_F(Tweening, KillByTargetStopsOnlyThatTargetsTweensAndCanComplete) {
    Transform* a = NewTransform("a");
    Transform* b = NewTransform("b");
    Tweens::LocalMoveX(a, 10, 1.0f);
    bool scaleDone = false;
    Tweens::Scale(a, 2.0f, 1.0f).OnComplete([&] { scaleDone = true; });
    Tween other = Tweens::LocalMoveX(b, 10, 1.0f);
    value = 0;
    // Makes the target the game object, which is a different key from its transform: Kill(a) then
    // finds the two transform tweens and leaves this one for the second call.
    Value(5, 1.0f).SetTarget(a->gameObject());
    Frames(6);
    const float aWhere = a->localPosition().x;

    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_EQ(Tweens::Kill(a->gameObject(), true), 1);
    EXPECT_EQ(value, 5.0f); // completed on its way out
    EXPECT_FALSE(scaleDone);
    Frames(6);
    EXPECT_EQ(a->localPosition().x, aWhere);
    EXPECT_GT(b->localPosition().x, 0.0f);
    EXPECT_TRUE(other.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::Kill(a), 0);
}

TEST_F(Tweening, TweensDieWithTheirSubjectOrTheirTarget) {
    GameObject* moving = GameObject::Create("moving");
    GameObject* target = GameObject::Create("target");
    Transform* survivor = NewTransform("survivor");
    bool completed = false;
    Tween subjectDies =
        Tweens::LocalMove(moving->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    // The moved object and the target differ here, so the target's destruction alone has to end a
    // tween whose subject lives on.
    Tween targetDies = Tweens::LocalMove(survivor, {5, 0, 0}, 1.0f).SetTarget(target);
    Frames(3);
    Destroy(moving);
    Destroy(target);
    EXPECT_TRUE(subjectDies.IsActive()); // destruction lands at the end of the frame
    Frames(1);
    const float where = survivor->localPosition().x;
    Frames(60);
    EXPECT_FALSE(subjectDies.IsActive());
    EXPECT_FALSE(targetDies.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(survivor->localPosition().x, where);
}

TEST_F(Tweening, CallbacksMayKillAndCreateTweensMidFrame) {
    Transform* t = NewTransform();
    Tween second;
    int chained = 0;
    Tween first = Tweens::LocalMoveX(t, 1, 0.1f);
    first.OnUpdate([&] { first.Kill(); }); // kills itself from its own callback
    // Fires on the third frame. KillAll must end the tweens alive at that moment, yet leave alone
    // the one created straight after it, which fires three frames later.
    Tweens::DelayedCall(owner, 0.05f, [&] {
        Tweens::KillAll(); // this very call included
        second = Tweens::DelayedCall(owner, 0.05f, [&] { ++chained; });
    });
    Frames(3);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive()); // made after KillAll ran
    Frames(3);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Most steps take the frame's quick step; once an object has been freed since the last tween
// phase, every tween takes the general one, which tests its objects first. Both must give the
// same values, in the same order, with the same actions: a trace of every write and action over
// tweens of every kind, ease and loop setting, run without and with an object freed before each
// frame, is the same.
std::vector<std::string> TraceOfEveryKind(bool freeAnObjectEveryFrame) {
    // Both runs start from a reset engine, so that nothing left by the first can make the traces
    // differ.
    Engine::Reset();
    // A scale other than 1 makes scaled and unscaled tweens advance differently, so the trace
    // would show a mix-up of the two.
    Time::timeScale = 0.75f;
    std::vector<std::string> trace;
    char line[160];
    const auto note = [&](const char* what, int i, const Vector4& v) {
        // %a prints the exact binary value in hexadecimal, so equal lines mean equal floats down
        // to the last bit; a rounded decimal would hide small differences.
        std::snprintf(line, sizeof line, "%s %d %a %a %a %a", what, i, v.x, v.y, v.z, v.w);
        trace.emplace_back(line);
    };
    GameObject* owner = GameObject::Create("owner");
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalEulerAngles({0, 30, 0});
    // Each value of i % 31 comes up three times. As 31 shares no factor with 12 or 5, each time
    // falls on another kind of tween and another loop setting: ease 0 meets i = 0, 31 and 62,
    // which are kinds 0, 7 and 2.
    constexpr int kTweens = 3 * 31;
    // The lambdas capture this vector by reference and index into it, because it grows by two
    // later and pointers to its elements could go stale.
    std::vector<float> values(kTweens, 0.5f);
    std::vector<Transform*> transforms;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<Tween> tweens;
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = GameObject::Create("subject")->transform();
        if (i % 7 == 0)
            t->SetParent(parent, false);
        transforms.push_back(t);
        Tween tween;
        switch (i % 12) {
        case 0:
        case 1:
            tween = Tweens::To(
                owner, [&values, i] { return values[static_cast<std::size_t>(i)]; },
                [&, i](float v) {
                    values[static_cast<std::size_t>(i)] = v;
                    note("set", i, Vector4(v));
                },
                2.0f, 0.4f);
            break;
        case 2:
            tween = Tweens::Move(t, {1, -2, 3}, 0.5f).SetSpeedBased(i % 3 == 0);
            break;
        case 3:
            tween = Tweens::LocalMove(t, {-1, 0, 2}, 0.7f).SetRelative();
            break;
        case 4:
            tween = Tweens::LocalMoveY(t, 4, 0.3f);
            break;
        case 5:
            tween = Tweens::Scale(t, 1.5f, 0.45f);
            break;
        case 6:
            tween = Tweens::PunchScale(t, Vector3(0.3f), 0.6f, 4, 0.5f);
            break;
        case 7:
            tween = Tweens::Rotate(t, {10, 200, 0}, 0.8f);
            break;
        case 8:
            tween = Tweens::LocalRotate(t, {0, 400, 20}, 0.5f, RotateMode::Euler);
            break;
        case 9:
            // The vector owns the materials until the trace is finished, as the tween is given a
            // bare pointer. Growing it moves the owners and not the materials, so those pointers
            // stay good.
            materials.push_back(Material::Create("tinted"));
            tween = MaterialTweens::Color(owner, materials.back().get(), Color(1, 0.5f, 0, 1), 0.35f);
            break;
        case 10:
            tween = Tweens::DelayedCall(owner, 0.2f, [&, i] { note("call", i, Vector4(0)); });
            break;
        default:
            tween = Tweens::Scale(t, 2.0f, 0.0f);
            break;
        }
        const int loops[] = {1, 3, 2, -1, -1};
        // The moduli mix the settings. For i = 17 this gives a Scale with ease 17, two Yoyo loops,
        // a 0.1 s delay and unscaled time.
        tween.SetEase(static_cast<Ease>(i % 31))
            .SetLoops(loops[i % 5], i % 5 == 2 || i % 5 == 3 ? LoopType::Yoyo : LoopType::Restart)
            .SetDelay(i % 4 == 1 ? 0.1f : 0.0f)
            .SetUpdate(i % 6 == 5)
            .OnComplete([&, i] { note("complete", i, Vector4(0)); });
        if (i % 3 == 0)
            tween.OnUpdate([&, i, t] { note("update", i, Vector4(t->localPosition(), t->localScale().x)); });
        tweens.push_back(tween);
    }
    // Actions that change tweens mid-pass: an update action kills a later tween, another restarts
    // an earlier one, delay and all; setters kill their own tween or take its update action away.
    tweens[12].OnUpdate([&] {
        if (values[12] > 1.0f)
            tweens[60].Kill();
    });
    tweens[61].OnUpdate([&] {
        if (tweens[61].Elapsed() > 0.5f)
            tweens[13].Restart();
    });
    for (int i = 0; i < 2; ++i) {
        // Values must have an element for each transform because the frame loop below uses one
        // index for both; the transform is merely repeated.
        values.push_back(0);
        transforms.push_back(transforms.back());
        tweens.push_back(Tweens::To(
                             owner, [] { return 0.0f; },
                             [&, i](float v) {
                                 note("set", kTweens + i, Vector4(v));
                                 // These change the tween while its own step is still running: the
                                 // first kills it after the write, the second removes the update
                                 // action that would come next. The two runs must agree on whether
                                 // that action is still called.
                                 if (v > 0.5f && i == 0)
                                     tweens[kTweens].Kill();
                                 if (v > 0.5f && i == 1)
                                     tweens[kTweens + 1].OnUpdate(nullptr);
                             },
                             1.0f, 1.0f)
                             .SetLoops(-1)
                             .OnUpdate([&, i] { note("update", kTweens + i, Vector4(0)); }));
    }
    for (int frame = 0; frame < 150; ++frame) {
        // Freeing an object just before the tick puts the tweens of that frame on the general
        // step.
        if (freeAnObjectEveryFrame)
            DestroyImmediate(GameObject::Create("freed"));
        // Frames 39, 79 and 119 last 0.3 s. At the 0.75 time scale that is 0.225 s, longer than
        // the 0.2 s of a delayed call, so a single step can cross a whole loop.
        Engine::Tick(frame % 40 == 39 ? 0.3f : 1.0f / 60.0f);
        for (std::size_t i = 0; i < transforms.size(); ++i) {
            const Transform* t = transforms[i];
            // The transforms are recorded each frame as well, because the tweens that move them
            // have no setter here that could write to the trace.
            note("position", static_cast<int>(i), Vector4(t->localPosition(), values[i]));
            note(
                "rotation", static_cast<int>(i),
                Vector4(t->localRotation().x, t->localRotation().y, t->localRotation().z, t->localScale().y));
        }
        for (std::size_t m = 0; m < materials.size(); ++m) {
            const Color c = materials[m]->color;
            note("colour", static_cast<int>(m), Vector4(c.r, c.g, c.b, c.a));
        }
    }
    Time::timeScale = 1.0f;
    return trace;
}

TEST_F(Tweening, EveryStepIsTheSameWhetherOrNotAnObjectWasFreedSinceTheLastFrame) {
    const std::vector<std::string> quick = TraceOfEveryKind(false);
    const std::vector<std::string> tested = TraceOfEveryKind(true);
    // Checked first so that the loop cannot read past the shorter trace. The loop stops at the
    // first difference, since one changed step is likely to spoil the lines after it.
    ASSERT_EQ(quick.size(), tested.size());
    for (std::size_t i = 0; i < quick.size(); ++i)
        ASSERT_EQ(quick[i], tested[i]) << "line " << i;
}

TEST_F(Tweening, AStaleHandleStaysInertWhenItsSlotIsReused) {
    Tween old = Value(1, 1.0f);
    old.Kill();
    Frames(1); // the slot goes back to the free list
    value = 0;
    Tween fresh = Value(1, 1.0f);
    // Both calls go through the dead handle and must not reach the new tween in the reused slot,
    // so a handle has to identify more than the slot.
    old.SetEase(Ease::InBack).Kill();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    Frames(60);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(Tweening, EasesByNameAndUnknownNamesAreReported) {
    value = 0;
    Value(1, 1.0f).SetEase("OutBack");
    Value(0, 1.0f).SetEase("Wobbly").SetTarget(nullptr);
    Frames(40);
    EXPECT_TRUE(LogContains("Unknown ease 'Wobbly'"));
    EXPECT_EQ(WarningCount(), 1);
}

TEST_F(Tweening, AxisMoveLeavesTheOtherCoordinatesToOthersAndRelativeAddsToTheStart) {
    Transform* t = NewTransform();
    t->SetLocalPosition({1, 2, 3});
    // Two tweens share one transform here. Each must write just its own axis, or the later would
    // undo the earlier: x goes from 1 by 4 to 5, y to 0, and z stays 3.
    Tweens::LocalMoveY(t, 0, 0.5f);
    Tweens::LocalMoveX(t, 4, 0.5f).SetRelative();
    Frames(30);
    EXPECT_EQ(t->localPosition(), Vector3(5, 0, 3));
}

TEST_F(Tweening, MaterialColourTweensAllChannels) {
    auto material = Material::Create("m", Color(1, 1, 1, 1));
    MaterialTweens::Color(owner, material.get(), Color(0, 0.5f, 1, 0), 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(material->color.g, 0.75f, 1e-4f);
    EXPECT_NEAR(material->color.a, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(material->color, Color(0, 0.5f, 1, 0));
}

TEST_F(Tweening, NoOwnerOrNothingToAnimateIsReportedAndGivesAnInertTween) {
    Tween scale = Tweens::Scale(nullptr, 2.0f, 1.0f).SetLoops(3);
    Tween to = Tweens::To(
        nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    Tween call = Tweens::DelayedCall(nullptr, 0.0f, [] {});
    Tween colour = MaterialTweens::Color(owner, nullptr, Color::black(), 1.0f);
    EXPECT_FALSE(scale.IsActive() || to.IsActive() || call.IsActive() || colour.IsActive());
    EXPECT_TRUE(LogContains("Tweens::Scale was given nothing to animate"));
    EXPECT_TRUE(LogContains("Tweens::To was given no owner"));
    EXPECT_TRUE(LogContains("Tweens::DelayedCall was given no owner"));
    EXPECT_TRUE(LogContains("MaterialTweens::Color was given nothing to animate"));
}

// A component whose setter writes into itself, as game components do, and counts its calls
// outside itself so that the count can be read after it is gone.
struct Gauge : Component {
    float level = 0;
    int* writes = nullptr;
};

// The start member is a plain function pointer, so the lambdas given for it cannot capture and get
// what they need as arguments.
struct OwnerCase {
    const char* name;
    // Starts a tween owned by `gauge` that writes into it; bumps *writes on every write.
    Tween (*start)(Gauge& gauge, Material& material);
    bool destroyComponentOnly; // else the whole object
};

class OwnerGone : public Tweening, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerGone, TheTweenIsNeverSteppedAgain) {
    const OwnerCase& c = GetParam();
    int writes = 0;
    auto* gauge = GameObject::Create("gauge")->AddComponent<Gauge>();
    gauge->writes = &writes;
    auto material = Material::Create("m");
    Tween t = c.start(*gauge, *material);
    Frames(3);
    const int before = writes;
    // Destroying just the component has to end the tween it owns even though its game object
    // remains.
    if (c.destroyComponentOnly)
        Destroy(gauge);
    else
        Destroy(gauge->gameObject());
    Frames(1); // still alive during the frame of the Destroy call
    const int atDestruction = writes;
    EXPECT_GE(atDestruction, before);
    // Two seconds are longer than any one loop of the cases, so a tween still running would have
    // written again.
    Frames(120);
    EXPECT_EQ(writes, atDestruction);
    EXPECT_FALSE(t.IsActive());
}

INSTANTIATE_TEST_SUITE_P(
    Tweening, OwnerGone,
    ::testing::Values(OwnerCase{"GetterSetterOfAComponent",
                                [](Gauge& g, Material&) {
                                    return Tweens::To(
                                        &g, [&g] { return g.level; },
                                        [&g](float v) {
                                            g.level = v;
                                            ++*g.writes;
                                        },
                                        1.0f, 1.0f);
                                },
                                true},
                      OwnerCase{"GetterSetterOfAnObject",
                                [](Gauge& g, Material&) {
                                    // Endless loops rule out that the tween stops merely because
                                    // it had finished.
                                    return Tweens::To(
                                               g.gameObject(), [&g] { return g.level; },
                                               [&g](float v) {
                                                   g.level = v;
                                                   ++*g.writes;
                                               },
                                               1.0f, 1.0f)
                                        .SetLoops(-1);
                                },
                                false},
                      OwnerCase{"DelayedCall",
                                [](Gauge& g, Material&) {
                                    // The owner goes after about four frames, long before the 30
                                    // that the 0.5 s delay takes, so the call must not happen and
                                    // the count stays 0.
                                    return Tweens::DelayedCall(&g, 0.5f, [&g] { ++*g.writes; });
                                },
                                true},
                      OwnerCase{"MaterialColour",
                                [](Gauge& g, Material& m) {
                                    // The material outlives the gauge here, so it is the owner's
                                    // end that stops the tween. The writes are counted in the
                                    // update action because this tween takes no setter from the
                                    // caller.
                                    return MaterialTweens::Color(&g, &m, Color::black(), 1.0f).OnUpdate([&g] {
                                        ++*g.writes;
                                    });
                                },
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweening, APausedTweenWhoseOwnerGoesIsNeverSteppedWhenPlayedAgain) {
    GameObject* gone = GameObject::Create("gone");
    int writes = 0;
    Tween t = Tweens::To(
        gone, [] { return 0.0f; }, [&writes](float) { ++writes; }, 1.0f, 1.0f);
    Frames(2);
    t.Pause();
    Destroy(gone);
    Frames(3);
    const int before = writes;
    t.Play();
    Frames(10);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweening, AMaterialTweenDiesWithItsMaterialAndKillFindsItByOwnerOrMaterial) {
    auto gone = Material::Create("gone");
    auto kept = Material::Create("kept");
    Tween dies = MaterialTweens::Color(owner, gone.get(), Color::black(), 1.0f);
    Tween byMaterial = MaterialTweens::Color(owner, kept.get(), Color::black(), 1.0f);
    Tween byOwner = Value(1, 1.0f);
    Frames(2);
    // Drops the test's hold on the material. The tween was given a bare pointer, so it must end
    // with the material and not write through it.
    gone.reset();
    Frames(1);
    EXPECT_FALSE(dies.IsActive());
    EXPECT_EQ(Tweens::Kill(kept.get()), 1);
    EXPECT_FALSE(byMaterial.IsActive());
    EXPECT_TRUE(byOwner.IsActive());
    EXPECT_EQ(Tweens::Kill(owner), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, NonAutoKilledTweenWaitsAtItsEndAndRestartsFromItsFirstStart) {
    Transform* t = NewTransform();
    Tween move = Tweens::LocalMoveX(t, 2, 0.5f).SetAutoKill(false).SetEase(Ease::Linear);
    Frames(40);
    EXPECT_TRUE(move.IsComplete());
    EXPECT_FALSE(move.IsPlaying());
    // Restart puts x back to 0 at once, before any frame runs, and uses the start value read the
    // first time, not the 2 at which the tween was waiting.
    move.Restart();
    EXPECT_EQ(t->localPosition().x, 0.0f);
    Frames(15);
    EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-4f);
}

TEST_F(Tweening, ARestartedTweenWaitsOutItsDelayAgainFromItsStartValue) {
    Transform* t = NewTransform();
    Tween move = Tweens::LocalMoveX(t, 2, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear).SetAutoKill(false);
    Frames(50);
    ASSERT_TRUE(move.IsComplete());
    move.Restart();
    // 14 frames are 0.233 s, still inside the 0.25 s delay, so x has to hold at 0. The 16 after
    // them bring the total to 0.5 s, of which 0.25 s is movement: half of the way to 2.
    Frames(14);
    EXPECT_EQ(t->localPosition().x, 0.0f);
    Frames(16);
    EXPECT_NEAR(t->localPosition().x, 1.0f, 0.05f);
}

TEST_F(Tweening, MoveReachesItsWorldPositionUnderAMovedAndTurnedParent) {
    Transform* parent = NewTransform("parent");
    parent->SetLocalPosition({5, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    Transform* child = NewTransform("child");
    child->SetParent(parent, false);
    // The child has no local offset, so its world start is the parent's (5, 0, 0). The target is a
    // world position, and with the parent moved and turned, writing it as a local one would miss
    // it.
    Tweens::Move(child, {1, 2, 3}, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(glm::length(child->position() - Vector3(3, 1, 1.5f)), 0.0f, 1e-4f); // half way from (5, 0, 0)
    Frames(15);
    EXPECT_NEAR(glm::length(child->position() - Vector3(1, 2, 3)), 0.0f, 1e-5f);
}

TEST_F(Tweening, EngineResetKillsEveryTween) {
    Tween t = Value(1, 1.0f);
    // No frame runs after the reset, so the handle must turn inert at once.
    Engine::Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

} // namespace
