/*
 * Steps a particle system frame by frame and checks its particle count, clock and play state
 * against the emission settings. The fixture builds each effect from a template, and the tests can
 * then adjust the returned instance before playing it or emitting by hand. Frames advance by 1/60
 * s, so the expected counts follow from rate, lifetime and burst times. Playing and emitting are
 * separate states: a system goes on playing after its emission ends for as long as particles live.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace testing_support;

namespace {

class Particles : public EngineTest {
protected:
    // A one-shot puff: 1.5 s of emission at 20 per second, particles living 0.5 s.
    ParticleSystem* Puff(bool loop = false, bool playOnAwake = false) {
        const Template* t = Templates::Register("Test/Puff", [=](GameObject& root) {
            auto* ps = root.AddComponent<ParticleSystem>();
            ps->main.duration = 1.5f;
            ps->main.loop = loop;
            ps->main.playOnAwake = playOnAwake;
            ps->main.startLifetime = 0.5f;
            ps->main.startSpeed = 0.0f;
            ps->emission.rateOverTime = 20.0f;
            ps->randomSeed = 7;
        });
        return Instantiate(*t)->GetComponent<ParticleSystem>();
    }
};

TEST_F(Particles, EmitsForItsDurationThenPlaysOnUntilTheLastParticleDies) {
    ParticleSystem* ps = Puff();
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    Frames(45); // 0.75 s
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 10); // 0.5 s of life at 20 per second
    // At 90 frames the clock reaches the 1.5 s duration and emission stops, yet the last particles
    // have up to 0.5 s to live, which the 30 frames further down use up.
    Frames(45);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->time(), 1.5f, 1e-6f);
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(Particles, LoopingKeepsEmittingAndBurstsFireEveryCycle) {
    ParticleSystem* ps = Puff(true);
    // With the steady rate off and a 10 s lifetime the count is just the sum of the bursts: 5 in
    // the first frame, 3 more once 1 s has passed, and 5 again when 91 frames (1.52 s) cross into
    // the second cycle.
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0.0f, 5}, {1.0f, 3}};
    ps->main.startLifetime = 10.0f;
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 8);
    Frames(30); // into the second cycle
    EXPECT_EQ(ps->particleCount(), 13);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(Particles, StopWithClearEndsAtOnceAndDeactivationEmptiesAPooledEffect) {
    ParticleSystem* ps = Puff(true, true);
    Frames(30);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    Frames(30);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true); // plays on awake again, from the start of a cycle
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->time(), 0.0f);
}

TEST_F(Particles, StartColourAppliesToNewParticlesAndFadesOverLifetime) {
    ParticleSystem* ps = Puff();
    ps->colorOverLifetime.enabled = true;
    ps->Play();
    Frames(3);
    // At 20 per second one particle appears every three frames, so those born earlier keep their
    // old colour and a later one is born red.
    ps->main.startColor = Color(1, 0, 0, 1);
    Frames(3);
    ASSERT_GE(ps->particleCount(), 2);
    bool sawRed = false;
    for (int i = 0; i < ps->particleCount(); ++i) {
        const Color& c = ps->colors()[static_cast<std::size_t>(i)];
        const float age =
            ps->ages()[static_cast<std::size_t>(i)] / ps->lifetimes()[static_cast<std::size_t>(i)];
        // An alpha of 1 fades linearly to 0: a particle aged 0.1 s of its 0.5 s must have 0.8.
        EXPECT_NEAR(c.a, 1.0f - age, 1e-5f);
        sawRed |= c.g == 0.0f;
    }
    EXPECT_TRUE(sawRed);
}

TEST_F(Particles, CircleEdgeEmitsAtTheShapeRadiusScaledByTheObjectInWorldSpace) {
    ParticleSystem* ps = Puff();
    ps->shape.shapeType = ParticleShape::Circle;
    ps->shape.radius = 1.5f;
    ps->shape.radiusThickness = 0.0f;
    ps->main.simulationSpace = SimulationSpace::World;
    ps->transform()->SetPosition({0, 2, 0});
    ps->transform()->SetLocalScale(Vector3(2.0f));
    ps->Emit(20);
    for (const Vector3& p : ps->positions()) {
        EXPECT_NEAR(p.y, 2.0f, 1e-5f);
        // Thickness 0 puts the particles on the rim; radius 1.5 times the object's scale of 2
        // gives 3.
        EXPECT_NEAR(glm::length(Vector2(p.x, p.z)), 3.0f, 1e-4f);
    }
    EXPECT_NEAR(ps->sizes()[0], 2.0f, 1e-6f);
}

TEST_F(Particles, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem* ps = Puff();
    ps->main.maxParticles = 4;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 4);
}

} // namespace
