// Rigid-body motion: gravity, the explosion push and torques in the body's own axes.
#include "engine/physics/Rigidbody.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

#include <glm/gtx/norm.hpp>

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

class Rigidbodies : public testing_support::EngineTest {
protected:
    // The box has three different sides, so its inertia differs about each axis, and it has no
    // angular drag to eat into the spins measured below.
    Rigidbody* Piece(const Vector3& at, float mass = 2.0f) {
        GameObject* o = GameObject::Create("Piece");
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>()->SetSize({0.2f, 0.4f, 1.0f});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetAngularDrag(0);
        return rb;
    }
};

TEST_F(Rigidbodies, FallUnderGravityAndMoveTheirTransform) {
    Rigidbody* rb = Piece({0, 10, 0});
    Frames(50, kStep); // one second
    // Semi-implicit Euler: y = y0 - g dt² n(n+1)/2.
    EXPECT_NEAR(rb->transform()->position().y, 10.0f - 9.81f * kStep * kStep * 50 * 51 / 2, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);

    rb->SetUseGravity(false);
    // Switching gravity off leaves the speed already gained, so it has to be cleared as well for
    // the body to stand still.
    rb->SetVelocity({0, 0, 0});
    const float y = rb->transform()->position().y;
    Frames(10, kStep);
    EXPECT_NEAR(rb->transform()->position().y, y, 1e-5f);
}

TEST_F(Rigidbodies, ExplosionPushesAwayFromTheLoweredCentreAndFallsOffWithDistance) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        Vector3 body;
        float radius, upwards;
        // Strength is 10 x (1 - distance / radius): at 4 of 8 it is 5, at 2 of 8 it is 7.5, and
        // from the radius outwards it is 0. The upwards value lowers the centre for the direction
        // alone: in the lifted case the push points from (0, -4) towards (4, 0), yet its size is
        // still 5, from the distance of 4 to the real centre.
        Vector3 expectedImpulse; // force 10
    } cases[] = {
        {{4, 0, 0}, 8, 0, {5, 0, 0}},                             // half way out: half strength
        {{0, 0, -2}, 8, 0, {0, 0, -7.5f}},                        // a quarter out
        {{8, 0, 0}, 8, 0, {0, 0, 0}},                             // at the radius: nothing
        {{20, 0, 0}, 8, 0, {0, 0, 0}},                            // beyond it
        {{3, 0, 0}, 0, 0, {10, 0, 0}},                            // no radius: no fall-off
        {{4, 0, 0}, 8, 4, {5 * 0.70710678f, 5 * 0.70710678f, 0}}, // lifted 45 degrees
        {{0, 0, 0}, 8, 0, {0, 10, 0}},                            // at the centre: straight up
        {{0, 0, 0}, 8, 1, {0, 10, 0}},                            // lowered centre below it
    };
    for (const auto& c : cases) {
        Rigidbody* rb = Piece(c.body, 2.0f);
        rb->AddExplosionForce(10, {0, 0, 0}, c.radius, c.upwards, ForceMode::Impulse);
        // An impulse is a velocity change at once: impulse / mass.
        const Vector3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expectedImpulse.x / 2, 1e-4f) << c.body.x << "," << c.body.z << " r" << c.radius;
        EXPECT_NEAR(v.y, c.expectedImpulse.y / 2, 1e-4f) << c.body.x << "," << c.body.z << " r" << c.radius;
        EXPECT_NEAR(v.z, c.expectedImpulse.z / 2, 1e-4f) << c.body.x << "," << c.body.z << " r" << c.radius;
        DestroyImmediate(rb->gameObject());
    }
}

TEST_F(Rigidbodies, ExplosionForceModesScaleByTheStep) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* impulse = Piece({4, 0, 0}, 2.0f);
    // Ten units away in z, with an explosion centre moved along with it, so both pieces get the
    // same push of 5 without touching each other.
    Rigidbody* force = Piece({4, 0, 10}, 2.0f);
    impulse->AddExplosionForce(10, {0, 0, 0}, 8, 0, ForceMode::Impulse);
    force->AddExplosionForce(10, {0, 0, 10}, 8, 0, ForceMode::Force);
    EXPECT_NEAR(force->velocity().x, 0.0f, 1e-6f) << "a force acts during the next step";
    Frames(1, kStep);
    EXPECT_NEAR(impulse->velocity().x, 2.5f, 1e-4f);
    // A force acts over the length of the step: 5 / 2 x 0.02 = 0.05, against 5 / 2 = 2.5 for the
    // impulse.
    EXPECT_NEAR(force->velocity().x, 5.0f / 2.0f * kStep, 1e-5f);
}

TEST_F(Rigidbodies, RelativeTorqueTurnsAboutTheBodysOwnZOnly) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = Piece({0, 0, 0});
    rb->transform()->SetEulerAngles({30, 70, 10});
    Frames(1, kStep);
    const Vector3 localZ = rb->transform()->forward();

    rb->AddRelativeTorque({0, 0, 0.00005f}, ForceMode::Impulse);
    const Vector3 w = rb->angularVelocity();
    ASSERT_GT(glm::length(w), 0.0f);
    EXPECT_NEAR(glm::dot(glm::normalize(w), localZ), 1.0f, 1e-4f);
    // Box of 0.2 x 0.4 x 1 and mass 2: inertia about z is m (x² + y²) / 12.
    const float izz = 2.0f * (0.2f * 0.2f + 0.4f * 0.4f) / 12.0f;
    // izz is 2 x 0.2 / 12 = 0.0333, so the spin is about 0.0015 radians per second, with 2% of
    // error allowed.
    EXPECT_NEAR(glm::length(w), 0.00005f / izz, 0.00005f / izz * 0.02f);

    Frames(10, kStep);
    EXPECT_NEAR(glm::dot(glm::normalize(rb->angularVelocity()), rb->transform()->forward()), 1.0f, 1e-3f)
        << "still spinning about its own z";
    EXPECT_NEAR(rb->transform()->position().x, 0.0f, 1e-6f) << "a torque does not push";
}

TEST_F(Rigidbodies, ASpawnedBodyCanBePushedAtOnceAndKinematicOnesIgnorePushes) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = Piece({0, 0, 0});
    rb->AddForce({2, 0, 0}, ForceMode::VelocityChange); // no step has run yet
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-6f);

    Rigidbody* held = Piece({5, 0, 0});
    held->SetIsKinematic(true);
    held->AddForce({2, 0, 0}, ForceMode::Impulse);
    Frames(5, kStep);
    EXPECT_NEAR(held->transform()->position().x, 5.0f, 1e-6f);
    // 2 x 5 x 0.02 = 0.2: the push given before the first step is neither lost nor applied twice.
    EXPECT_NEAR(rb->transform()->position().x, 2.0f * 5 * kStep, 1e-4f);
}

TEST_F(Rigidbodies, ReleasedWithTheirObjects) {
    for (int i = 0; i < 5; ++i)
        Piece({static_cast<float>(i) * 3, 0, 0});
    GameObject* staticBox = GameObject::Create("Static");
    staticBox->AddComponent<SphereCollider>();
    Frames(2, kStep);
    EXPECT_EQ(Physics::bodyCount(), 6u);
    for (Rigidbody* rb : FindObjectsOfType<Rigidbody>())
        Destroy(rb->gameObject(), 0.1f);
    // The delay of 0.1 s is five steps, so six are enough to take all five pieces away and leave
    // the static sphere.
    Frames(6, kStep);
    EXPECT_EQ(Physics::bodyCount(), 1u);
    // A rigid body removed from a live object leaves its collider behind as a static one.
    auto* rb = staticBox->AddComponent<Rigidbody>();
    // The static body gives way to the moving one instead of standing beside it, so the count
    // stays at 1.
    Frames(1, kStep);
    EXPECT_EQ(Physics::bodyCount(), 1u);
    EXPECT_NE(rb->velocity(), Vector3(0)) << "now falling";
    // Only the component goes, not its object. Three frames pass before the height is noted, and
    // the exact comparison after three more shows that nothing moves the sphere any longer.
    Destroy(rb);
    Frames(3, kStep);
    EXPECT_EQ(Physics::bodyCount(), 1u);
    const float y = staticBox->transform()->position().y;
    Frames(3, kStep);
    EXPECT_EQ(staticBox->transform()->position().y, y);
}

} // namespace
