/*
 * Tests the Animator against a small controller with one looping state and one state started by a
 * trigger. Frames advance the current state's time, the state's pose function writes to the
 * transform, and the tests read both the state information and the resulting pose. Time is counted
 * in cycles of the state, so at 60 frames per second the two-second swing gains 1/120 per frame at
 * speed 1. Triggers and Play take effect at once, without waiting for a frame.
 */
#include "tests/support/EngineTest.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;
using namespace testing_support;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A tentacle-like controller: a looping 2-second swing driven by "acceleration", and a
// one-shot half-second "Upgrade" that scales the object up and back.
std::shared_ptr<AnimatorController> Controller() {
    // AddState returns the state it added, which is why a parameter or trigger can be set on the
    // end of the call. Swing is added first and is the state an Animator starts in.
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("acceleration", 1.0f);
    c->AddState("Swing", 2.0f, true, [](Transform& t, float n) {
         // The angle peaks at 30 degrees when n is 0.25 and is back at 0 when n is 0.5.
         t.SetLocalEulerAngles({0, 0, 30.0f * std::sin(2 * Mathf::PI * n)});
     }).speedParameter = "acceleration";
    c->AddState("Upgrade", 0.5f, false, [](Transform& t, float n) {
         // The scale is 1 at both ends and 1.5 when n is 0.5, so the last pose leaves the object
         // at its normal size.
         t.SetLocalScale(Vector3(1.0f + 0.5f * std::sin(Mathf::PI * n)));
     }).trigger = "Upgrade";
    return c;
}

class Animation : public EngineTest {
protected:
    // Tests that need two animators pass different names, so that each has a template of its own.
    Animator* Spawn(const char* name = "tentacle") {
        const Template* t = Templates::Register(std::string("Test/") + name, [](GameObject& root) {
            root.AddComponent<Animator>()->controller = Controller();
        });
        return Instantiate(*t)->GetComponent<Animator>();
    }
    static float Normalized(const Animator* a) { return a->GetCurrentAnimatorStateInfo(0).normalizedTime; }
};

TEST_F(Animation, NormalizedTimeCountsCyclesAtTheSpeedParameter) {
    Animator* a = Spawn();
    Frames(60); // one second of a two-second state
    EXPECT_NEAR(Normalized(a), 0.5f, 1e-4f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, 2.0f, 1e-6f);

    // At speed 2 the next second covers two seconds of the swing, one whole cycle, taking 0.5 to
    // 1.5. The reported length is divided by the speed: 2 s becomes 1 s.
    a->SetFloat(Animator::StringToHash("acceleration"), 2.0f);
    Frames(60);
    EXPECT_NEAR(Normalized(a), 1.5f, 1e-4f); // elapsed cycles, not wrapped
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, 1.0f, 1e-6f);
    EXPECT_NEAR(a->GetFloat("acceleration"), 2.0f, 0);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Swing"));
}

TEST_F(Animation, ClipPosesTheObjectForTheTimeInItsCycle) {
    Animator* a = Spawn();
    Frames(30); // a quarter of the swing: the sine's peak
    // DeltaAngle compares angles around the circle, so a reading just under 360 still counts as
    // close to 0.
    EXPECT_NEAR(Mathf::DeltaAngle(0, a->transform()->localEulerAngles().z), 30.0f, 1e-2f);
    Frames(120 + 30); // a full cycle later, at the half: back through zero
    EXPECT_NEAR(Mathf::DeltaAngle(0, a->transform()->localEulerAngles().z), 0.0f, 1e-2f);
}

TEST_F(Animation, TriggerPlaysItsOneShotAndReturnsWhereItLeft) {
    Animator* a = Spawn();
    Frames(18); // 0.15 of the swing
    a->SetTrigger("Upgrade");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Upgrade"));
    EXPECT_EQ(Normalized(a), 0.0f);
    // 0.25 s of the half-second state, so n is 0.5 and the scale is at its peak.
    Frames(15);
    EXPECT_NEAR(a->transform()->localScale().x, 1.5f, 1e-3f); // half way through the bounce
    a->SetTrigger("Upgrade"); // again during the one-shot: restarts it, same way back
    // The restart makes the one-shot last another full 30 frames. Without it, it would have ended
    // after 15, and the check at frame 29 would find Swing. The swing stands still meanwhile and
    // resumes at 0.15.
    Frames(29);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Upgrade"));
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Swing"));
    EXPECT_NEAR(Normalized(a), 0.15f, 1e-4f);
    EXPECT_NEAR(a->transform()->localScale().x, 1.0f, 1e-5f); // the one-shot ended on its last pose
}

TEST_F(Animation, PlayingFromANormalizedTimeBringsAnimatorsInPhase) {
    Animator* first = Spawn("first");
    Frames(50);
    Animator* second = Spawn("second");
    Frames(7);
    // A copy taken before either Play call, so both animators get the same time. The first has run
    // 57 frames, which is 0.475 of a cycle; the second only 7.
    const AnimatorStateInfo lead = first->GetCurrentAnimatorStateInfo(0);
    for (Animator* a : {first, second})
        a->Play(lead.shortNameHash, 0, lead.normalizedTime);
    Frames(40);
    EXPECT_NEAR(Normalized(first), Normalized(second), 1e-6f);
    EXPECT_NEAR(Normalized(first), (57.0f + 40.0f) / 120.0f, 1e-4f);

    first->Play("Swing"); // no time: the state goes on
    EXPECT_NEAR(Normalized(first), (57.0f + 40.0f) / 120.0f, 1e-4f);
    first->Play("Upgrade"); // another state starts from 0
    EXPECT_EQ(Normalized(first), 0.0f);
}

TEST_F(Animation, EnablingAgainStartsFreshUnlessAskedToKeepState) {
    Animator* fresh = Spawn("fresh");
    Animator* kept = Spawn("kept");
    // Has to be set before the object is switched off, as that is when the state is kept or
    // dropped.
    kept->keepStateOnDisable = true;
    for (Animator* a : {fresh, kept}) {
        a->SetFloat("acceleration", 3.0f);
        a->SetTrigger("Upgrade");
    }
    // 0.1 s into the half-second one-shot, so both are still in Upgrade when they are switched
    // off.
    Frames(6);
    for (Animator* a : {fresh, kept}) {
        a->gameObject()->SetActive(false);
        a->gameObject()->SetActive(true);
    }
    EXPECT_TRUE(fresh->GetCurrentAnimatorStateInfo(0).IsName("Swing"));
    EXPECT_EQ(Normalized(fresh), 0.0f);
    // The parameter returns to the controller's default of 1, not only the state to its start.
    EXPECT_EQ(fresh->GetFloat("acceleration"), 1.0f);
    EXPECT_TRUE(kept->GetCurrentAnimatorStateInfo(0).IsName("Upgrade"));
    EXPECT_EQ(kept->GetFloat("acceleration"), 3.0f);
}

TEST_F(Animation, UnknownNamesAreReportedAndChangeNothing) {
    Animator* a = Spawn();
    Frames(6);
    const float before = Normalized(a);
    a->Play("Dance");
    a->SetTrigger("Bounce");
    a->SetFloat("speed", 2.0f);
    // The state exists, so the layer alone is the reason for refusal.
    a->Play("Swing", 3, 0.0f);
    EXPECT_EQ(Normalized(a), before);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Swing"));
    EXPECT_TRUE(LogContains("no state 'Dance'"));
    EXPECT_TRUE(LogContains("no trigger 'Bounce'"));
    EXPECT_TRUE(LogContains("no float parameter 'speed'"));
    EXPECT_TRUE(LogContains("only layer 0"));
}

TEST_F(Animation, WithoutAControllerCallsSayWhyTheyDoNothing) {
    auto* a = GameObject::Create("bare")->AddComponent<Animator>();
    EXPECT_EQ(WarningCount(), 0); // a controller may still be assigned after AddComponent
    a->SetTrigger("Bounce");
    EXPECT_TRUE(LogContains("has no controller"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.0f);
    // The animator uses the controller as soon as it is assigned, without a frame in between.
    a->controller = Controller();
    a->SetTrigger("Upgrade");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Upgrade"));
}

TEST_F(Animation, HashesAreStableAndDistinguishNames) {
    // Also proves that the hash can be computed at compile time. The checks below show that it
    // depends on upper and lower case.
    static_assert(Animator::StringToHash("acceleration") == Animator::StringToHash("acceleration"));
    EXPECT_NE(Animator::StringToHash("Upgrade"), Animator::StringToHash("Bounce"));
    EXPECT_NE(Animator::StringToHash("Upgrade"), Animator::StringToHash("upgrade"));
}

} // namespace
