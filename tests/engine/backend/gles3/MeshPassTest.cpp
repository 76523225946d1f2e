// Lit meshes: colours per material slot, uploads once per mesh version, layers, blending, and
// solids drawn from their outside only.
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/backend/sdl/ScreenFixture.h"

#include <GLES3/gl3.h>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <memory>
#include <vector>

using namespace engine;
using namespace testing_support;

namespace {

class Meshes : public ScreenTest {
protected:
    // A camera three units in front of the origin, looking at it along +z.
    gles3::ViewSetup View() const {
        gles3::ViewSetup v;
        const float aspect =
            static_cast<float>(screen.drawableWidth()) / static_cast<float>(screen.drawableHeight());
        v.cameraPosition = {0, 0, -3};
        v.viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 100.0f) *
                           glm::lookAtLH(v.cameraPosition, Vector3(0, 0, 0), Vector3(0, 1, 0));
        return v;
    }
    GameObject* Solid(std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials) {
        GameObject* o = GameObject::Create("solid");
        o->AddComponent<MeshFilter>(std::move(mesh));
        o->AddComponent<MeshRenderer>(std::move(materials));
        return o;
    }
    // Draws the backdrop and the meshes as the camera above sees them.
    gles3::FrameStats DrawMeshes() {
        gles3::Renderer& r = *screen.renderer();
        r.backdropTop = r.backdropBottom = Color(0.1f, 0.1f, 0.1f);
        screen.Draw();
        gles3::FrameStats stats;
        r.meshes().Draw(View(), r.lighting, stats);
        return stats;
    }
    std::array<int, 3> Centre() {
        const auto pixels = Pixels();
        return PixelAt(pixels, screen.drawableWidth() / 2, screen.drawableHeight() / 2);
    }
};

TEST_F(Meshes, ASolidShowsItsMaterialColourLitAndTheBackdropAroundIt) {
    Solid(Primitives::Cube(), {Material::Create("red", Color(0.9f, 0.1f, 0.1f))});
    const auto stats = DrawMeshes();
    EXPECT_EQ(stats.meshes, 1);
    const auto pixels = Pixels();
    const auto centre = PixelAt(pixels, screen.drawableWidth() / 2, screen.drawableHeight() / 2);
    EXPECT_GT(centre[0], 120) << "lit red";
    EXPECT_LT(centre[1], centre[0] / 2);
    EXPECT_LT(centre[2], centre[0] / 2);
    EXPECT_TRUE(Near(PixelAt(pixels, 2, 2), {26, 26, 26}, 3)) << "the backdrop around it";
}

TEST_F(Meshes, EachSubMeshTakesItsSlotAndTheLastSlotServesTheRest) {
    // Two quads side by side facing the camera, one sub-mesh each, and a third sub-mesh.
    auto mesh = std::make_shared<Mesh>();
    const Vector3 n{0, 0, -1};
    auto quad = [&](float x0, float x1, float y0, float y1) {
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (Vector3 p : {Vector3(x0, y0, 0), Vector3(x1, y0, 0), Vector3(x1, y1, 0), Vector3(x0, y1, 0)}) {
            mesh->vertices.push_back(p);
            mesh->normals.push_back(n);
        }
        mesh->subMeshes.push_back({base, base + 1, base + 2, base, base + 2, base + 3});
    };
    quad(-1.0f, -0.05f, -0.5f, 0.5f);
    quad(0.05f, 1.0f, -0.5f, 0.5f);
    quad(-0.5f, 0.5f, 0.6f, 0.9f);
    mesh->RecalculateBounds();
    Solid(mesh, {Material::Create("green", Color(0.1f, 0.9f, 0.1f)),
                 Material::Create("blue", Color(0.1f, 0.1f, 0.9f))});
    const auto stats = DrawMeshes();
    EXPECT_EQ(stats.meshes, 3);
    EXPECT_EQ(stats.drawCalls, 1) << "a renderer's sub-meshes in one draw, each in its own slot's material";
    const auto pixels = Pixels();
    const int w = screen.drawableWidth(), h = screen.drawableHeight();
    // The camera looks along +z with +y up and x to the right.
    const auto left = PixelAt(pixels, w / 2 - w / 8, h / 2), right = PixelAt(pixels, w / 2 + w / 8, h / 2);
    EXPECT_GT(left[1], left[2] + 60) << "slot 0 on the left quad";
    EXPECT_GT(right[2], right[1] + 60) << "slot 1 on the right quad";
    const Vector4 clip = View().viewProjection * Vector4(0, 0.75f, 0, 1);
    const int topY = static_cast<int>((1.0f - clip.y / clip.w) * 0.5f * static_cast<float>(h));
    const auto top = PixelAt(pixels, w / 2, topY);
    EXPECT_GT(top[2], top[1] + 60) << "the last slot serves the third sub-mesh";
}

// Solids go in as few draws as the shader takes copies, each in its own place and its own
// colour: more than one draw holds, in two colours and a third look on one; copies of one mesh
// (instanced), and as many meshes as solids, laid in one buffer.
TEST_F(Meshes, SolidsAreDrawnTogetherEachInItsPlaceAndColour) {
    const Color red{0.9f, 0.1f, 0.1f}, blue{0.1f, 0.1f, 0.9f};
    constexpr int kColumns = 5, kRows = 6;
    for (const bool oneMesh : {true, false}) {
        SCOPED_TRACE(oneMesh ? "copies of one mesh" : "a mesh each");
        Engine::Reset();
        auto cube = Primitives::Cube({0.2f, 0.2f, 0.2f});
        std::vector<Vector3> at;
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                at.push_back(
                    {-0.6f + 0.3f * static_cast<float>(x), -0.75f + 0.3f * static_cast<float>(y), 0});
                const int i = static_cast<int>(at.size()) - 1;
                auto material = Material::Create("solid", i % 2 ? blue : red);
                if (i == 7)
                    material->emission = Color(0, 0.8f, 0);
                Solid(oneMesh ? cube : Primitives::Cube({0.2f, 0.2f, 0.2f}), {material})
                    ->transform()
                    ->SetLocalPosition(at.back());
            }
        const auto stats = DrawMeshes();
        EXPECT_EQ(stats.meshes, kColumns * kRows);
        EXPECT_EQ(stats.drawCalls, 2) << "30 solids, 24 a draw";
        EXPECT_EQ(stats.triangles, 12 * kColumns * kRows);
        const auto pixels = Pixels();
        const int w = screen.drawableWidth(), h = screen.drawableHeight();
        for (std::size_t i = 0; i < at.size(); ++i) {
            SCOPED_TRACE(i);
            const Vector4 clip = View().viewProjection * Vector4(at[i], 1);
            const int x = static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(w));
            const int y = static_cast<int>((1.0f - clip.y / clip.w) * 0.5f * static_cast<float>(h));
            const auto p = PixelAt(pixels, x, y);
            if (i == 7)
                EXPECT_GT(p[1], 150) << "the one with a green glow";
            else if (i % 2)
                EXPECT_GT(p[2], p[0] + 60) << "blue";
            else
                EXPECT_GT(p[0], p[2] + 60) << "red";
        }
    }
}

// A draw of several meshes holds copies of their triangles: an edit of one of them is drawn.
TEST_F(Meshes, AnEditOfAMeshIsDrawnWhereItIsDrawnWithOthers) {
    auto left = Primitives::Cube({0.3f, 0.3f, 0.3f}), right = Primitives::Cube({0.3f, 0.3f, 0.3f});
    auto red = Material::Create("red", Color(0.9f, 0.1f, 0.1f));
    Solid(left, {red})->transform()->SetLocalPosition({-0.4f, 0, 0});
    Solid(right, {red})->transform()->SetLocalPosition({0.4f, 0, 0});
    const auto redAt = [&](float x) {
        const Vector4 clip = View().viewProjection * Vector4(x, 0, 0, 1);
        const int w = screen.drawableWidth(), h = screen.drawableHeight();
        const auto p = PixelAt(
            Pixels(), static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(w)), h / 2);
        return p[0] > p[2] + 60;
    };
    EXPECT_EQ(DrawMeshes().drawCalls, 1);
    EXPECT_TRUE(redAt(-0.4f));
    for (Vector3& v : left->vertices)
        v.y += 5.0f; // out of the view
    left->MarkModified();
    EXPECT_EQ(DrawMeshes().drawCalls, 1);
    EXPECT_FALSE(redAt(-0.4f)) << "the left cube moved away";
    EXPECT_TRUE(redAt(0.4f));
}

// A mesh with a coarser version takes it where its stray shows under half a pixel, and keeps
// its finest where it would show more: near, or grown.
TEST_F(Meshes, AMeshSmallOnScreenIsDrawnInItsCoarserVersion) {
    auto fine = Primitives::Sphere(0.3f, 48, 30), coarse = Primitives::Sphere(0.3f, 24, 15);
    const float stray = 0.3f * (std::cos(Mathf::PI / 48) - std::cos(Mathf::PI / 24));
    GameObject* ball = Solid(fine, {Material::Create("white")});
    ball->GetComponent<MeshFilter>()->SetCoarser({{coarse, stray}});
    gles3::ViewSetup view = View();
    // The 60-degree view of a 320-pixel-high window.
    view.pixelsPerUnit = static_cast<float>(screen.drawableHeight()) * 0.5f / std::tan(glm::radians(30.0f));
    gles3::Renderer& r = *screen.renderer();
    const auto triangles = [&] {
        screen.Draw();
        gles3::FrameStats stats;
        r.meshes().Draw(view, r.lighting, stats);
        return static_cast<std::size_t>(stats.triangles);
    };
    // About 2.7 units away, 117 pixels a unit: the coarse one strays by 0.25 pixels.
    EXPECT_EQ(triangles(), coarse->indexCount() / 3);
    ball->transform()->SetLocalScale({3, 3, 3});
    EXPECT_EQ(triangles(), fine->indexCount() / 3) << "grown threefold, it would stray by 1.2 pixels";
    view.pixelsPerUnit = 0;
    ball->transform()->SetLocalScale({1, 1, 1});
    EXPECT_EQ(triangles(), fine->indexCount() / 3) << "a view that does not say its pixels: the finest";
}

TEST_F(Meshes, AMeshIsUploadedOncePerVersionAndSharedBetweenRenderers) {
    auto cube = Primitives::Cube();
    auto white = Material::Create("white");
    Solid(cube, {white});
    Solid(cube, {white});
    DrawMeshes();
    DrawMeshes();
    auto& pass = screen.renderer()->meshes();
    EXPECT_EQ(pass.uploads(), 1u);
    EXPECT_EQ(pass.cachedMeshes(), 1u);
    cube->MarkModified();
    DrawMeshes();
    EXPECT_EQ(pass.uploads(), 2u);
}

TEST_F(Meshes, BrokenMeshesAndCulledLayersAreNotDrawn) {
    auto broken = Primitives::Cube();
    broken->subMeshes[0].push_back(9999);
    broken->subMeshes[0].push_back(0);
    broken->subMeshes[0].push_back(1);
    Solid(broken, {Material::Create("red", Color(1, 0, 0))});
    GameObject* hidden = Solid(Primitives::Cube(), {Material::Create("red", Color(1, 0, 0))});
    hidden->layer = 5;
    gles3::Renderer& r = *screen.renderer();
    r.backdropTop = r.backdropBottom = Color(0.1f, 0.1f, 0.1f);
    screen.Draw();
    gles3::ViewSetup view = View();
    view.cullingMask = ~(1 << 5);
    gles3::FrameStats stats;
    r.meshes().Draw(view, r.lighting, stats);
    EXPECT_EQ(stats.meshes, 0);
    EXPECT_TRUE(Near(Centre(), {26, 26, 26}, 3));
}

// A unit cube whose face towards the camera (-z) is red, the far one (+z) blue, the rest green;
// the near face in a sub-mesh of its own.
std::shared_ptr<Mesh> ColouredCube() {
    auto cube = Primitives::Cube();
    cube->colors.resize(cube->vertices.size());
    for (std::size_t i = 0; i < cube->vertices.size(); ++i) {
        const float z = cube->normals[i].z;
        cube->colors[i] = z < -0.5f ? Color(1, 0, 0) : z > 0.5f ? Color(0, 0, 1) : Color(0, 1, 0);
    }
    std::vector<std::uint32_t> near, rest;
    for (std::size_t i = 0; i < cube->subMeshes[0].size(); i += 3) {
        auto& to = cube->normals[cube->subMeshes[0][i]].z < -0.5f ? near : rest;
        to.insert(to.end(), cube->subMeshes[0].begin() + static_cast<std::ptrdiff_t>(i),
                  cube->subMeshes[0].begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    cube->subMeshes = {near, rest};
    return cube;
}

TEST_F(Meshes, SolidsShowTheirOutsideWhicheverWayTheyAreWoundOrMirrored) {
    struct Case {
        const char* what;
        bool insideOut;
        Vector3 scale;
    } cases[] = {
        {"as wound", false, {1, 1, 1}},
        {"wound inside out", true, {1, 1, 1}},
        {"mirrored", false, {-1, 1, 1}},
        {"mirrored and inside out", true, {1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        auto cube = ColouredCube();
        if (c.insideOut)
            for (auto& indices : cube->subMeshes)
                for (std::size_t i = 0; i < indices.size(); i += 3)
                    std::swap(indices[i + 1], indices[i + 2]);
        auto white = Material::Create("white");
        Solid(cube, {white, white})->transform()->SetLocalScale(c.scale);
        DrawMeshes();
        const auto centre = Centre();
        EXPECT_GT(centre[0], 100) << "the near face, red";
        EXPECT_LT(centre[2], 40) << "not the far face's inside";
    }
}

TEST_F(Meshes, TheInsideOfASolidShowsOnlyThroughItsSeeThroughParts) {
    // Through a see-through near face, the far face's inside.
    auto glass = Material::Create("glass", Color(1, 1, 1, 0.3f));
    glass->blend = BlendMode::Transparent;
    Solid(ColouredCube(), {glass, Material::Create("white")});
    DrawMeshes();
    EXPECT_GT(Centre()[2], 100) << "blue from behind the glass";

    // From inside a closed solid its walls all face away: the backdrop shows. Inside a box open
    // at the back, its walls are seen.
    Engine::Reset();
    Solid(ColouredCube(), {Material::Create("white"), Material::Create("white")})
        ->transform()
        ->SetLocalScale({10, 10, 10});
    DrawMeshes();
    EXPECT_TRUE(Near(Centre(), {26, 26, 26}, 3)) << "a closed solid around the eye";
    Engine::Reset();
    auto open = ColouredCube();
    open->subMeshes[0].clear();
    Solid(open, {Material::Create("white"), Material::Create("white")})
        ->transform()
        ->SetLocalScale({10, 10, 10});
    DrawMeshes();
    EXPECT_GT(Centre()[2], 100) << "the far wall of an open box around the eye";
}

// Where two surfaces meet at one depth, the one drawn later shows. That order must be the same
// in every run: by when the materials were made, never by where they happen to lie in memory.
TEST_F(Meshes, AtOneDepthTheLaterMadeMaterialShowsWhereverItLies) {
    // Materials made after red in the room of ones freed before it: one of them lies below red.
    std::vector<std::shared_ptr<Material>> placeholders, later;
    for (int i = 0; i < 64; ++i)
        placeholders.push_back(Material::Create("placeholder"));
    auto red = Material::Create("red", Color(0.9f, 0.1f, 0.1f));
    placeholders.clear();
    for (int i = 0; i < 64; ++i)
        later.push_back(Material::Create("blue", Color(0.1f, 0.1f, 0.9f)));
    const auto below = std::find_if(later.begin(), later.end(),
                                    [&](const auto& m) { return std::less<>()(m.get(), red.get()); });
    // The address sanitizer's allocator holds freed memory back for a while, so there none is.
    if (below == later.end())
        GTEST_SKIP() << "no material made after red lies below it in memory";
    const auto blue = *below;
    for (const auto& material : {red, blue})
        Solid(Primitives::Plane(2, 2), {material})
            ->transform()
            ->SetLocalRotation(EulerToQuaternion({-90, 0, 0}));
    DrawMeshes();
    const auto c = Centre();
    EXPECT_GT(c[2], c[0]) << "blue, made last, drawn last";
}

TEST_F(Meshes, TransparentMaterialsBlendOverWhatIsBehind) {
    auto glass = Material::Create("glass", Color(1.0f, 1.0f, 1.0f, 0.3f));
    glass->blend = BlendMode::Transparent;
    Solid(Primitives::Plane(2, 2), {glass})->transform()->SetLocalRotation(EulerToQuaternion({-90, 0, 0}));
    DrawMeshes();
    const auto c = Centre();
    EXPECT_GT(c[0], 40) << "lighter than the backdrop";
    EXPECT_LT(c[0], 200) << "but not opaque white";
}

// A grey ball three ways: matte, polished metal and glowing. Metal mirrors a bright sky over
// a dark ground and catches a highlight that the matte ball has not; the glow adds a share of
// its own colour everywhere.
TEST_F(Meshes, AMetallicFinishMirrorsAndShinesAndAGlowAddsTheSurfacesColour) {
    struct Look {
        int brightest = 0, darkest = 255;
        std::array<int, 3> centre{};
    };
    const auto look = [&](float metallic, float glow) {
        auto grey = Material::Create("grey", Color(0.5f, 0.5f, 0.5f));
        grey->metallic = metallic;
        grey->glow = glow;
        GameObject* ball = Solid(Primitives::Sphere(1.0f, 32, 20), {grey});
        DrawMeshes();
        const auto pixels = Pixels();
        const int w = screen.drawableWidth(), h = screen.drawableHeight();
        Look l;
        l.centre = PixelAt(pixels, w / 2, h / 2);
        // Inside the ball's outline, clear of its rim.
        for (int y = h / 2 - h / 5; y <= h / 2 + h / 5; y += 4)
            for (int x = w / 2 - h / 5; x <= w / 2 + h / 5; x += 4) {
                const int v = PixelAt(pixels, x, y)[1];
                l.brightest = std::max(l.brightest, v);
                l.darkest = std::min(l.darkest, v);
            }
        DestroyImmediate(ball);
        return l;
    };
    const Look matte = look(0.0f, 0.0f), metal = look(1.0f, 0.0f), glowing = look(0.0f, 0.5f);
    EXPECT_GT(metal.brightest, matte.brightest + 40) << "a highlight";
    EXPECT_LT(metal.darkest, matte.darkest) << "the ground mirrored";
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(glowing.centre[k] - matte.centre[k], 64, 8) << "half of 0.5 grey more, channel " << k;
}

} // namespace

namespace {

class Particles : public Meshes {
protected:
    // Draws particles over a dark backdrop, as the particle step of a frame does.
    void DrawParticles(bool additive, std::initializer_list<std::pair<Vector3, Color>> particles,
                       float size) {
        gles3::Renderer& r = *screen.renderer();
        r.backdropTop = r.backdropBottom = Color(0.1f, 0.1f, 0.1f);
        screen.Draw();
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        auto& batch = r.particles();
        gles3::ViewSetup view = View();
        view.cameraRight = {1, 0, 0};
        view.cameraUp = {0, 1, 0};
        batch.Begin(view, additive);
        for (const auto& [p, c] : particles)
            batch.Add(p, size, 0.0f, c);
        draws = batch.End();
        glDisable(GL_BLEND);
    }
    int draws = 0;
};

TEST_F(Particles, AreRoundCameraFacingQuadsBlendedOverTheScene) {
    DrawParticles(false, {{Vector3(0, 0, 0), Color(1, 0.2f, 0.2f, 1)}}, 1.0f);
    EXPECT_EQ(draws, 1);
    const auto pixels = Pixels();
    const int w = screen.drawableWidth(), h = screen.drawableHeight();
    const auto centre = PixelAt(pixels, w / 2, h / 2);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 90);
    // The quad's corner is outside the round particle: the backdrop shows there.
    const Vector4 clip = View().viewProjection * Vector4(0.48f, 0.48f, 0, 1);
    const int cx = static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(w));
    const int cy = static_cast<int>((1.0f - clip.y / clip.w) * 0.5f * static_cast<float>(h));
    EXPECT_TRUE(Near(PixelAt(pixels, cx, cy), {26, 26, 26}, 4));
}

TEST_F(Particles, AdditiveParticlesAddUp) {
    const Color dim(0.3f, 0.3f, 0.3f, 1.0f);
    DrawParticles(true, {{Vector3(0, 0, 0), dim}}, 1.0f);
    const int one = Centre()[0];
    DrawParticles(true, {{Vector3(0, 0, 0), dim}, {Vector3(0, 0, 0.01f), dim}}, 1.0f);
    const int two = Centre()[0];
    EXPECT_NEAR(one, 26 + 77, 4);
    EXPECT_NEAR(two, 26 + 2 * 77, 6);
}

TEST_F(Particles, MoreThanOneBufferFullStillDrawsEveryParticle) {
    gles3::Renderer& r = *screen.renderer();
    auto& batch = r.particles();
    batch.Begin(View(), false);
    for (std::size_t i = 0; i < gles3::ParticleBatch::kMaxQuads + 10; ++i)
        batch.Add({0, 0, 0}, 0.01f, 0.0f, Color::white());
    EXPECT_EQ(batch.End(), 2);
}

} // namespace
