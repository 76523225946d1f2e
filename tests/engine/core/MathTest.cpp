/*
 * Checks the angle conventions and the transform arithmetic that placing objects relies on.
 * Rotations are compared with a small tolerance because they pass through quaternions, and the
 * hierarchy test follows one child as it leaves and rejoins a moved, turned and scaled parent.
 */
#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EulerAngles, RoundTripInDegreesWithYawAboutUp) {
    // The angles are written in the form the conversion gives back: 270 must not return as -90,
    // nor 350 as -10.
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 120, 200}};
    for (const Vector3& e : cases)
        ExpectNear(QuaternionToEuler(EulerToQuaternion(e)), e);
    // Yaw of 90 turns forward (+z) to the right (+x).
    ExpectNear(EulerToQuaternion({0, 90, 0}) * kForward, kRight);
    // Straight down keeps the yaw, even though x/y/z are then ambiguous.
    const Vector3 down = QuaternionToEuler(EulerToQuaternion({90, 30, 0}));
    // Compares where the rotations point, not their angles, since several angle triples describe
    // the same rotation here.
    ExpectNear(EulerToQuaternion(down) * kForward, EulerToQuaternion({90, 30, 0}) * kForward);
}

TEST(Angles, DeltaAngleIsTheShortestWay) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // Both ways round are equally long at a half turn; the positive one is expected.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
}

class Hierarchy : public testing_support::EngineTest {};

TEST_F(Hierarchy, WorldPlacementThroughParentsAndReparenting) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    // The offset (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and added to 10.
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 0});

    // With true the world placement is kept, so the parent's scale of 2 moves into the child's
    // own.
    child->transform()->SetParent(nullptr, true);
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->localScale(), {2, 2, 2});
    // With false the local values are kept as they are, so the child moves in the world instead.
    child->transform()->SetParent(parent->transform(), false);
    ExpectNear(child->transform()->localPosition(), {12, 0, 0});
    EXPECT_EQ(parent->transform()->Find("child"), child->transform());

    parent->transform()->SetParent(child->transform()); // a cycle is refused
    EXPECT_EQ(parent->transform()->parent(), nullptr);
}

} // namespace
