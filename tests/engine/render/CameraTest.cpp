// Projection between world and screen pixels, and which camera is the main one.
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// The screen size is static state that outlives a test, so it is set before each test and put back
// after it; otherwise the case that switches to 720x1280 would change the pixels expected
// elsewhere.
class Cameras : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::width = 1080;
        Screen::height = 1920;
    }
    void TearDown() override {
        Screen::width = 1080;
        Screen::height = 1920;
        EngineTest::TearDown();
    }
    Camera* Make(const Vector3& at, const Vector3& lookAt, float fov = 90.0f) {
        GameObject* o = GameObject::Create("Camera");
        o->transform()->SetPosition(at);
        o->transform()->LookAt(lookAt);
        auto* cam = o->AddComponent<Camera>();
        cam->fieldOfView = fov;
        return cam;
    }
};

TEST_F(Cameras, KnownPointsLandOnKnownPixels) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 1}); // 90 degrees: the frustum edge is at |y| = z
    const float aspect = 1080.0f / 1920.0f;
    // Vertically the pixel is (1 - y/z) / 2 * 1920, so y = -5 at z = 10 gives 1.5 / 2 * 1920 =
    // 1440. The horizontal axis also divides by the aspect of 0.5625, so x = 5.625 at z = 10
    // reaches the right edge.
    struct Case {
        Vector3 world;
        Vector2 pixel;
    } cases[] = {
        {{0, 0, 10}, {540, 960}},            // centre
        {{0, 10, 10}, {540, 0}},             // top edge: +y is up, pixels grow downwards
        {{0, -5, 10}, {540, 1440}},          // half way down
        {{10 * aspect, 0, 10}, {1080, 960}}, // right edge
        {{-5 * aspect, 5, 10}, {270, 480}},
    };
    for (const auto& c : cases) {
        const Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.pixel.x, 1e-3f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.pixel.y, 1e-3f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    }
    // The third component is the distance along the viewing direction, not a 0 to 1 depth, so its
    // sign tells points in front from points behind.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0) << "behind the camera";
}

TEST_F(Cameras, ScreenToWorldInvertsWorldToScreenForAnyPlacement) {
    Screen::width = 720;
    Screen::height = 1280;
    Camera* cam = Make({3, 8, -12}, {0, 1, 0}, 60.0f);
    const Vector3 target = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(target.x, 360.0f, 1e-3f);
    EXPECT_NEAR(target.y, 640.0f, 1e-3f);
    for (const Vector3& p : {Vector3(0, 1, 0), Vector3(2, -1, 4), Vector3(-3, 5, 1), Vector3(1, 1, -6)}) {
        // The round trip works only because the screen point carries its depth in z; x and y alone
        // fix a ray, not a point.
        const Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
        EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-4f) << p.x << "," << p.y << "," << p.z;
    }
    const Ray ray = cam->ScreenPointToRay({target.x, target.y});
    EXPECT_NEAR(glm::dot(ray.direction, glm::normalize(Vector3(0, 1, 0) - Vector3(3, 8, -12))), 1.0f, 1e-5f);
}

TEST_F(Cameras, RendererMatricesAgreeWithTheScreenMapping) {
    Camera* cam = Make({-4, 6, -9}, {1, 0, 2}, 70.0f);
    const Matrix4x4 viewProjection = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (const Vector3& p : {Vector3(1, 0, 2), Vector3(0, 3, 1), Vector3(3, -2, 5)}) {
        const Vector4 clip = viewProjection * Vector4(p, 1.0f);
        // Dividing by w gives the -1 to 1 range, and y is flipped below because pixels grow
        // downwards. For a perspective matrix w is the view depth, which is why it can be compared
        // with s.z.
        const Vector3 ndc = Vector3(clip) / clip.w;
        const Vector3 s = cam->WorldToScreenPoint(p);
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 1080.0f, s.x, 0.01f);
        EXPECT_NEAR((1 - ndc.y) * 0.5f * 1920.0f, s.y, 0.01f);
        EXPECT_NEAR(clip.w, s.z, 1e-4f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST_F(Cameras, AShiftedLensMovesThePictureWithoutScalingItAndTheMatricesFollow) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 1});
    const Vector3 centred = cam->WorldToScreenPoint({1, 2, 10});
    cam->lensShift = {0.1f, -0.25f};
    // The view axis meets the screen a tenth of its width right, a quarter of its height up.
    const Vector3 axis = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(axis.x, 540.0f + 108.0f, 1e-3f);
    EXPECT_NEAR(axis.y, 960.0f - 480.0f, 1e-3f);
    const Vector3 shifted = cam->WorldToScreenPoint({1, 2, 10});
    EXPECT_NEAR(shifted.x - centred.x, 108.0f, 1e-3f);
    EXPECT_NEAR(shifted.y - centred.y, -480.0f, 1e-3f);

    const Matrix4x4 viewProjection = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (const Vector3& p : {Vector3(1, 2, 10), Vector3(-3, 1, 6)}) {
        const Vector4 clip = viewProjection * Vector4(p, 1.0f);
        const Vector3 s = cam->WorldToScreenPoint(p);
        EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 1080.0f, s.x, 0.01f);
        EXPECT_NEAR((1 - clip.y / clip.w) * 0.5f * 1920.0f, s.y, 0.01f);
        EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(s) - p), 0.0f, 1e-4f);
    }
}

TEST_F(Cameras, MainIsTheTaggedLiveCameraElseTheFirstLiveOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = Make({0, 0, 0}, {0, 0, 1});
    Camera* tagged = Make({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    Destroy(first->gameObject());
    // Destroy takes effect at the end of a frame, so one must pass. The tagged camera still exists
    // but is inactive, which leaves none to pick.
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
