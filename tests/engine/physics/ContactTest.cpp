// Trigger and collision steps: who is told, how often, and what survives changes made from
// inside a contact step.
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

#include <functional>

using namespace engine;

namespace {

// Every test below calls Frames with this step, so the frame counts given are also counts of
// physics steps.
constexpr float kStep = 0.02f; // one frame, one fixed step

// Trigger and collision calls are counted apart, so a test can also show that the other kind
// stayed silent. lastCollision is overwritten on entry and stay but not on exit, so after a
// parting it still holds the last touching contact.
struct ContactLog : Component {
    int enters = 0, stays = 0, exits = 0;
    int collisionEnters = 0, collisionStays = 0, collisionExits = 0;
    std::vector<std::string> enteredBy;
    Collision lastCollision;
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        // The entry is counted and named before onEnter runs, so it stays on record even when the
        // callback deactivates or destroys the other object.
        ++enters;
        enteredBy.push_back(other.gameObject()->name);
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnters;
        lastCollision = c;
    }
    void OnCollisionStay(const Collision& c) override {
        ++collisionStays;
        lastCollision = c;
    }
    void OnCollisionExit(const Collision&) override { ++collisionExits; }
};

// Pays only for contacts with the base layer, as the game's tentacles do.
struct BasePayer : Component {
    int paid = 0;
    void OnTriggerEnter(Collider& other) override {
        if (other.gameObject()->layer == Layers::NameToLayer("SculptureBase"))
            ++paid;
    }
};

class PhysicsContacts : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Layers::Define(8, "SculptureBase");
        Layers::Define(9, "Decor");
    }
    void TearDown() override {
        // The layer names are set through static calls and are not held by the fixture, so they
        // are put back here, or the next test could start with them.
        EngineTest::TearDown();
        Layers::ResetToDefaults();
    }

    // A box centred on the given point: at the origin it spans x and z from -2 to 2 and y from
    // -0.5 to 0.5. It has no Rigidbody, and its top face is what the heights in these tests are
    // measured against.
    GameObject* Base(const Vector3& at = {0, 0, 0}) {
        GameObject* base = GameObject::Create("Base");
        base->layer = Layers::NameToLayer("SculptureBase");
        base->transform()->SetPosition(at);
        base->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
        return base;
    }
    // A trigger animated by its Transform, like a swinging tentacle's tip.
    GameObject* Tip(const Vector3& at) {
        // With radius 0.25 the sphere's lowest point at y 0.6 is 0.35, inside a base at the
        // origin, and at y 3 it is 2.75, well clear. Tests that need a Rigidbody on the tip add it
        // themselves.
        GameObject* tip = GameObject::Create("Tip");
        tip->transform()->SetPosition(at);
        auto* sphere = tip->AddComponent<SphereCollider>();
        sphere->SetRadius(0.25f);
        sphere->SetIsTrigger(true);
        return tip;
    }
};

TEST_F(PhysicsContacts, TriggerEntersOncePerEntryAndBothSidesAreTold) {
    GameObject* base = Base();
    auto* baseLog = base->AddComponent<ContactLog>();
    GameObject* tip = Tip({0, 3, 0});
    auto* tipLog = tip->AddComponent<ContactLog>();
    auto* payer = tip->AddComponent<BasePayer>();

    Frames(3, kStep);
    EXPECT_EQ(tipLog->enters, 0);

    tip->transform()->SetPosition({0, 0.6f, 0}); // overlaps the top face (y 0.5)
    // The first of the ten frames gives the entry and the other nine give one stay each, so the
    // step of an entry does not also count as a stay.
    Frames(10, kStep);
    EXPECT_EQ(tipLog->enters, 1);
    EXPECT_EQ(tipLog->stays, 9);
    EXPECT_EQ(payer->paid, 1);
    EXPECT_EQ(baseLog->enters, 1);
    ASSERT_EQ(baseLog->enteredBy.size(), 1u);
    EXPECT_EQ(baseLog->enteredBy[0], "Tip");

    tip->transform()->SetPosition({0, 3, 0});
    Frames(2, kStep);
    EXPECT_EQ(tipLog->exits, 1);
    EXPECT_EQ(baseLog->exits, 1);
    EXPECT_EQ(tipLog->stays, 9);

    tip->transform()->SetPosition({1, 0.6f, 1});
    Frames(1, kStep);
    EXPECT_EQ(payer->paid, 2);
    EXPECT_EQ(tipLog->collisionEnters, 0) << "a trigger pair is never a collision";
}

TEST_F(PhysicsContacts, CallerFiltersOtherLayersByName) {
    // The fixture's base serves as scenery once its name and layer are changed. It spans x -2 to 2
    // and the real base x 8 to 12, so the tip touches one at a time.
    GameObject* decor = Base({0, 0, 0});
    decor->name = "Decor";
    decor->layer = Layers::NameToLayer("Decor");
    Base({10, 0, 0});
    GameObject* tip = Tip({0, 0.6f, 0});
    auto* log = tip->AddComponent<ContactLog>();
    auto* payer = tip->AddComponent<BasePayer>();

    Frames(2, kStep);
    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(payer->paid, 0);

    // Jumping straight from one box to the other gives an exit for the first as well as an entry
    // for the second.
    tip->transform()->SetPosition({10, 0.6f, 0});
    Frames(2, kStep);
    EXPECT_EQ(log->enters, 2);
    EXPECT_EQ(log->exits, 1);
    EXPECT_EQ(payer->paid, 1);
}

TEST_F(PhysicsContacts, AnimatedTriggersUnderAMovingParentFollowTheirTransforms) {
    Base();
    GameObject* arm = GameObject::Create("Arm");
    arm->transform()->SetPosition({0, 2.5f, 0});
    GameObject* tip = Tip({0, 0, 0});
    tip->transform()->SetParent(arm->transform(), false);
    tip->transform()->SetLocalPosition({0, 0, 2});
    // The kinematic body is the usual way to move triggers; both must follow.
    tip->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* payer = tip->AddComponent<BasePayer>();

    // Two turns of the arm about x: the tip dips into the base once per turn.
    for (float angle = 0; angle < 720.0f; angle += 10.0f) {
        // The tip swings 2 out from an arm at y 2.5, so its lowest point gets down to 0.25. It
        // touches while it hangs more than about 61 degrees below level, which in steps of 10 is
        // five frames in a row (70, 80, 90, 80, 70): one entry per turn.
        arm->transform()->SetLocalEulerAngles({angle, 0, 0});
        Frames(1, kStep);
    }
    EXPECT_EQ(payer->paid, 2);
}

// A kinematic root that stays put, with an animated child carrying the trigger: the medusa's
// tentacle. The child's shape follows its Transform at every fixed step, and contacts follow.
TEST_F(PhysicsContacts, TriggersOnAnimatedChildrenOfAKinematicBodyFollowTheirTransforms) {
    Base();
    GameObject* root = GameObject::Create("Tentacle");
    root->transform()->SetPosition({0, 2.5f, 0});
    root->AddComponent<Rigidbody>()->SetIsKinematic(true);
    root->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f}); // the solid stem
    // At local y 0 this sphere overlaps the root's own stem. The exit count of 2 below holds only
    // if the tip and its root's collider are not reported to each other, since leaving the stem
    // would otherwise add to it.
    GameObject* tip = Tip({0, 0, 0});
    tip->transform()->SetParent(root->transform(), false);
    auto* payer = tip->AddComponent<BasePayer>();
    auto* log = tip->AddComponent<ContactLog>();

    // Down into the base and back up, twice.
    for (int dip = 0; dip < 2; ++dip)
        for (float y : {0.0f, -1.0f, -2.0f, -2.2f, -1.0f, 0.0f}) {
            // Adding the root's 2.5, the tip's lowest point runs 2.25, 1.25, 0.25, 0.05, 1.25,
            // 2.25 against a top face at 0.5. The third and fourth positions touch, so each dip
            // gives one entry and one exit.
            tip->transform()->SetLocalPosition({0, y, 0});
            Frames(1, kStep);
        }
    EXPECT_EQ(payer->paid, 2);
    EXPECT_EQ(log->exits, 2);
    EXPECT_EQ(Physics::bodyCount(), 3u) << "the tentacle's body, its riding trigger, the base";
}

TEST_F(PhysicsContacts, ShapesHonourSizeCentreAndScale) {
    Base(); // top face at y 0.5
    struct Case {
        const char* what;
        std::function<void(GameObject&)> make;
        // The heights put the shape's lowest point at 0.45 when touching and 0.55 when apart,
        // either side of the top face. The small sphere is the exception: at y 0 it spans -0.1 to
        // 0.1, wholly inside the box, so an overlap must count without any surfaces crossing.
        float touchingY, apartY;
    } cases[] = {
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>()->SetRadius(0.5f); }, 0.95f, 1.05f},
        {"small sphere deep inside", [](GameObject& o) { o.AddComponent<SphereCollider>()->SetRadius(0.1f); },
         0.0f, 0.65f},
        {"scaled box",
         [](GameObject& o) {
             o.transform()->SetLocalScale({2, 2, 2});
             o.AddComponent<BoxCollider>();
         },
         1.45f, 1.55f},
        {"capsule",
         [](GameObject& o) {
             auto* c = o.AddComponent<CapsuleCollider>();
             c->SetRadius(0.25f);
             // The height includes the round caps: half of 2 is 1, so 1.45 reaches down to 0.45.
             // With caps added on top, the capsule would still touch at 1.55.
             c->SetHeight(2.0f);
         },
         1.45f, 1.55f},
        {"lying capsule",
         [](GameObject& o) {
             auto* c = o.AddComponent<CapsuleCollider>();
             // Along x only the radius counts downwards: 0.7 - 0.25 = 0.45. If the axis were
             // ignored, the half height of 3 would touch at 0.8 too.
             c->SetDirection(CapsuleCollider::Axis::X);
             c->SetRadius(0.25f);
             c->SetHeight(6.0f);
         },
         0.7f, 0.8f},
        {"sphere with centre",
         [](GameObject& o) {
             auto* c = o.AddComponent<SphereCollider>();
             c->SetCenter({0, 1, 0});
         },
         -0.05f, 0.05f},
    };
    for (const auto& c : cases) {
        for (bool touching : {true, false}) {
            GameObject* probe = GameObject::Create("Probe");
            probe->transform()->SetPosition({0, touching ? c.touchingY : c.apartY, 0});
            c.make(*probe);
            // Found through the Collider base type, since the cases add different kinds. It
            // becomes a trigger before the first step runs.
            probe->GetComponent<Collider>()->SetIsTrigger(true);
            auto* log = probe->AddComponent<ContactLog>();
            Frames(1, kStep);
            EXPECT_EQ(log->enters, touching ? 1 : 0) << c.what << (touching ? " touching" : " apart");
            DestroyImmediate(probe);
        }
    }
}

TEST_F(PhysicsContacts, SolidPairsCollideAndReportTheOtherSide) {
    // Both creation orders: the contact's sides come out of Bullet in either order.
    for (bool ballFirst : {false, true}) {
        SCOPED_TRACE(ballFirst ? "ball first" : "base first");
        GameObject* ball = nullptr;
        Rigidbody* body = nullptr;
        auto makeBall = [&] {
            ball = GameObject::Create("Ball");
            ball->transform()->SetPosition({0, 2, 0});
            ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
            body = ball->AddComponent<Rigidbody>();
        };
        if (ballFirst)
            makeBall();
        GameObject* base = Base();
        if (!ballFirst)
            makeBall();
        auto* baseLog = base->AddComponent<ContactLog>();
        auto* log = ball->AddComponent<ContactLog>();

        // Two seconds. The ball has 1 to fall and lands after about 0.45 s, some 23 steps, which
        // leaves plenty for stays. A single entry means the contact does not break and start anew
        // while the ball settles.
        Frames(100, kStep);
        EXPECT_EQ(log->collisionEnters, 1);
        EXPECT_GT(log->collisionStays, 10);
        EXPECT_EQ(log->enters, 0);
        EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.05f) << "resting on the top face";
        EXPECT_EQ(log->lastCollision.gameObject(), base);
        ASSERT_GT(log->lastCollision.contactCount, 0u);
        EXPECT_NEAR(log->lastCollision.contacts[0].normal.y, 1.0f, 1e-3f) << "from the base towards the ball";
        EXPECT_EQ(baseLog->collisionEnters, 1);
        EXPECT_EQ(baseLog->lastCollision.rigidbody, body);
        // Each side gets the normal that points towards itself: up for the ball, down for the
        // base.
        EXPECT_NEAR(baseLog->lastCollision.contacts[0].normal.y, -1.0f, 1e-3f);

        ball->transform()->SetPosition({0, 5, 0}); // lifted by hand: the body follows
        Frames(1, kStep);
        EXPECT_EQ(log->collisionExits, 1);
        EXPECT_EQ(baseLog->collisionExits, 1);
        DestroyImmediate(ball);
        DestroyImmediate(base);
    }
}

TEST_F(PhysicsContacts, IgnoredLayersNeverTouch) {
    Base();
    GameObject* tip = Tip({0, 0.6f, 0});
    tip->layer = Layers::NameToLayer("Decor");
    auto* log = tip->AddComponent<ContactLog>();
    Physics::IgnoreLayerCollision(8, 9);
    Frames(2, kStep);
    EXPECT_EQ(log->enters, 0);
    // Nothing moves here: allowing the pair again is enough for the existing overlap to count as a
    // new entry.
    Physics::IgnoreLayerCollision(8, 9, false);
    Frames(1, kStep);
    EXPECT_EQ(log->enters, 1);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

TEST_F(PhysicsContacts, ScaleAndLayerChangesAtRunTimeReachTheBodies) {
    Base();
    GameObject* tip = Tip({0, 1.0f, 0}); // radius 0.25: 0.25 above the top face
    auto* log = tip->AddComponent<ContactLog>();
    Frames(2, kStep);
    EXPECT_EQ(log->enters, 0);
    // The radius grows to 0.75, so the lowest point drops from 0.75 to 0.25 while the position
    // stays the same.
    tip->transform()->SetLocalScale({3, 3, 3}); // a part growing a level
    Frames(1, kStep);
    EXPECT_EQ(log->enters, 1);

    Physics::IgnoreLayerCollision(0, 9);
    // The ignored pair is 0 and 9 and the base is on 8, so the tip goes on touching through its
    // change of layer, and the pair must be carried over, not entered again.
    tip->layer = Layers::NameToLayer("Decor");
    Frames(1, kStep);
    EXPECT_EQ(log->enters, 1) << "still touching: no new entry";
    tip->layer = Layers::NameToLayer("Default");
    Physics::IgnoreLayerCollision(8, 0);
    Frames(1, kStep);
    EXPECT_EQ(log->enters, 1) << "the layers ignore each other now";
    Physics::IgnoreLayerCollision(8, 0, false);
    Frames(1, kStep);
    EXPECT_EQ(log->enters, 2);
}

TEST_F(PhysicsContacts, LeavingThePhysicsWorldForgetsPairsWithoutExit) {
    GameObject* base = Base();
    auto* baseLog = base->AddComponent<ContactLog>();
    GameObject* tip = Tip({0, 0.6f, 0});
    auto* tipLog = tip->AddComponent<ContactLog>();
    Frames(2, kStep);
    ASSERT_EQ(baseLog->enters, 1);

    // Going inactive drops the pair on both sides without an exit, so code that balances entries
    // against exits cannot count on one here. With the pair forgotten, waking in the same spot is
    // a fresh entry.
    tip->SetActive(false);
    Frames(2, kStep);
    EXPECT_EQ(baseLog->exits, 0);
    EXPECT_EQ(tipLog->exits, 0);
    tip->SetActive(true); // a pooled part coming back where it was
    Frames(1, kStep);
    EXPECT_EQ(baseLog->enters, 2);
    EXPECT_EQ(tipLog->enters, 2);

    Destroy(tip);
    Frames(2, kStep);
    EXPECT_EQ(baseLog->exits, 0);
    EXPECT_EQ(Physics::bodyCount(), 1u);
    Destroy(base);
    Frames(1, kStep);
    EXPECT_EQ(Physics::bodyCount(), 0u);
}

TEST_F(PhysicsContacts, AContactStepMayDeactivateOrDestroyEitherSide) {
    GameObject* base = Base();
    auto* baseLog = base->AddComponent<ContactLog>();
    GameObject* first = Tip({0, 0.6f, 0});
    first->name = "First";
    GameObject* second = Tip({1, 0.6f, 0});
    second->name = "Second";
    // A Ref tests false once its component is destroyed, which lets the test ask later which tip
    // survived.
    Ref<ContactLog> firstLog = first->AddComponent<ContactLog>();
    Ref<ContactLog> secondLog = second->AddComponent<ContactLog>();
    // The base reacts to the first entry by removing everything that touches it.
    baseLog->onEnter = [&](Collider& other) {
        // Which tip enters first is left open, so the lambda works either way: it puts the one
        // that entered to sleep and destroys the other while contacts are still being handed out.
        other.gameObject()->SetActive(false);
        DestroyImmediate(second == other.gameObject() ? first : second);
    };
    Frames(2, kStep);
    EXPECT_EQ(baseLog->enters, 1) << "the other tip's entry was dropped with it";
    ASSERT_NE(static_cast<bool>(firstLog), static_cast<bool>(secondLog)) << "one tip destroyed, one asleep";
    EXPECT_EQ((firstLog ? firstLog : secondLog)->enters, 0) << "the base was told first and put it away";
    Frames(3, kStep);
    EXPECT_EQ(baseLog->exits, 0);
    EXPECT_EQ(Physics::bodyCount(), 1u);
}

TEST_F(PhysicsContacts, ChildCollidersMoveWithTheirRigidBody) {
    GameObject* base = Base();
    GameObject* piece = GameObject::Create("Piece");
    // The model's box is centred 0.5 below the piece and reaches 0.5 further, so its bottom starts
    // at y 2 and falls 1.5 within the three seconds.
    piece->transform()->SetPosition({0, 3, 0});
    piece->AddComponent<Rigidbody>();
    GameObject* model = GameObject::Create("Model", piece->transform());
    model->transform()->SetLocalPosition({0, -0.5f, 0});
    model->AddComponent<BoxCollider>();
    // The log sits on the child with the collider, not on the piece with the Rigidbody, and is
    // still told.
    auto* log = model->AddComponent<ContactLog>();

    Frames(150, kStep);
    EXPECT_EQ(log->collisionEnters, 1);
    EXPECT_EQ(log->lastCollision.gameObject(), base);
    // The box's bottom (0.5 + 0.5 below the piece) rests on the top face.
    EXPECT_NEAR(piece->transform()->position().y, 1.5f, 0.06f);
    EXPECT_EQ(Physics::bodyCount(), 2u) << "one body for the piece and its model, one for the base";
}

} // namespace
