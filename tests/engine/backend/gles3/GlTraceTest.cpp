// A frame taken down call by call: the calls still reach GL while they are taken, the replay
// gives the frame's picture again after the scene has moved on, and what cannot be repeated
// (the first frame's uploads) is named rather than replayed.
#include "engine/backend/gles3/GlTrace.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/backend/sdl/ScreenFixture.h"

#include <glm/gtc/quaternion.hpp>

using namespace engine;
using namespace testing_support;
using engine::gles3::GlTrace;

namespace {

class Trace : public ScreenTest {
protected:
    void SetUp() override {
        if (!OpenSized(180, 320))
            return;
        GameObject* eye = GameObject::Create("Main Camera");
        eye->transform()->SetLocalPosition({0, 1.5f, -5});
        eye->transform()->SetLocalRotation(
            glm::quatLookAtLH(glm::normalize(Vector3(0, -1.5f, 5)), {0, 1, 0}));
        eye->AddComponent<Camera>()->backgroundColor = Color(0.2f, 0.3f, 0.5f);
        cube = GameObject::Create("Cube");
        cube->AddComponent<MeshFilter>(Primitives::Cube());
        cube->AddComponent<MeshRenderer>(
            std::vector<std::shared_ptr<Material>>{Material::Create("red", Color(0.9f, 0.2f, 0.1f))});

        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = GameObject::CreateWith<RectTransform>("Panel", canvas->transform());
        auto* rect = panel->transformAs<RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({600, 300});
        rect->SetAnchoredPosition({100, 100});
        panel->AddComponent<Image>()->color = Color(0.95f, 0.9f, 0.3f);
        label = panel->AddComponent<Text>();
        label->text = "+$120";
        label->fontSize = 120;
        label->color = Color(0.1f, 0.1f, 0.1f);
    }

    GameObject* cube = nullptr;
    Text* label = nullptr;
};

TEST_F(Trace, AReplayGivesTheTakenFramesPictureAfterTheSceneMovedOn) {
    screen.Draw(); // the first frame uploads the cube and the glyphs
    GlTrace trace;
    trace.Begin();
    screen.Draw();
    trace.End();
    ASSERT_EQ(trace.Unrepeatable(), "");
    const auto taken = Pixels();

    // The calls reached GL while they were taken: the same frame drawn untraced looks the same.
    screen.Draw();
    EXPECT_EQ(Pixels(), taken);

    // The scene moves on (new geometry, new interface vertices); the replay draws the old frame,
    // with the buffer contents and uniforms it had.
    cube->transform()->SetLocalPosition({1.2f, 0.4f, 0});
    label->text = "+$987";
    screen.Draw();
    const auto moved = Pixels();
    ASSERT_NE(moved, taken);
    trace.Replay();
    EXPECT_EQ(Pixels(), taken);

    // What it counts is what the renderer drew.
    const GlTrace::Counts n = trace.counts();
    const gles3::FrameStats& stats = screen.renderer()->stats();
    EXPECT_EQ(n.draws, stats.drawCalls);
    EXPECT_GE(n.triangles, stats.triangles + 2) << "the meshes' and at least the panel's";
    EXPECT_GE(n.programs, 3) << "backdrop, meshes, interface";
    EXPECT_GE(n.textures, 1) << "the glyph atlas";
    EXPECT_GT(n.uploadedBytes, 0u) << "the interface's vertices go up every frame";
}

TEST_F(Trace, AFrameThatMakesObjectsIsNamedAndNotReplayed) {
    GlTrace trace;
    trace.Begin();
    screen.Draw(); // uploads the cube: new buffers
    trace.End();
    const std::string why = trace.Unrepeatable();
    EXPECT_NE(why.find("glGen"), std::string::npos) << why;
    EXPECT_NE(trace.Listing().find("glDrawElements("), std::string::npos);

    // Only one trace takes calls at a time, and a second Begin of the same one is harmless.
    GlTrace other;
    trace.Begin();
    trace.Begin();
    EXPECT_THROW(other.Begin(), std::logic_error);
    EXPECT_THROW(trace.Replay(), std::logic_error);
    trace.End();
    other.Begin();
    other.End();
}

} // namespace
