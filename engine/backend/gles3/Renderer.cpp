#include "engine/backend/gles3/Renderer.h"

#include "engine/backend/gles3/Gl.h"
#include "engine/backend/gles3/Shaders.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>

namespace engine::gles3 {

bool Renderer::Init(std::string& error) {
    if (!backdrop_.Build("backdrop", shaders::kBackdropVertex, shaders::kVertexColorFragment, error))
        return false;
    backdropTopUniform_ = backdrop_.Uniform("uTop");
    backdropBottomUniform_ = backdrop_.Uniform("uBottom");
    backdropRowsUniform_ = backdrop_.Uniform("uRows");
    glGenVertexArrays(1, &emptyVao_);
    cameras_.reserve(8);
    additive_.reserve(32);
    return meshes_.Init(error) && particles_.Init(error) && interface_.Init(error);
}

void Renderer::Shutdown() {
    backdrop_.Release();
    if (emptyVao_)
        glDeleteVertexArrays(1, &emptyVao_);
    emptyVao_ = 0;
    meshes_.Release();
    particles_.Release();
    interface_.Release();
}

void Renderer::BackdropFor(const Color& background, Color& top, Color& bottom) {
    top = background;
    bottom = Color::Lerp(background, Color::white(), 0.6f);
    top.a = bottom.a = 1.0f;
}

ViewSetup Renderer::ViewFor(const Camera& camera) {
    ViewSetup v;
    const Transform* t = camera.transform();
    v.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    v.cameraPosition = t->position();
    v.cameraForward = t->forward();
    v.cameraRight = t->right();
    v.cameraUp = t->up();
    v.cullingMask = camera.cullingMask;
    return v;
}

void Renderer::DrawBackdrop(const Color& top, const Color& bottom) {
    backdrop_.Use();
    glUniform3f(backdropTopUniform_, top.r, top.g, top.b);
    glUniform3f(backdropBottomUniform_, bottom.r, bottom.g, bottom.b);
    glUniform1f(backdropRowsUniform_, static_cast<float>(shaders::kBackdropRows));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (shaders::kBackdropRows + 1));
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

void Renderer::AddParticles(const ParticleSystem& system) {
    const Matrix4x4 toWorld = system.simulationToWorld();
    const auto& p = system.positions();
    for (std::size_t i = 0; i < p.size(); ++i)
        particles_.Add(Vector3(toWorld * Vector4(p[i], 1.0f)), system.sizes()[i], 0.0f, system.colors()[i]);
    stats_.particles += system.particleCount();
}

void Renderer::DrawParticles(const ViewSetup& view) {
    // Soft particles over what was drawn, hidden by what stands in front; alpha ones first so
    // that glows add onto them.
    bool begun = false;
    additive_.clear();
    for (const ParticleSystem* system : ParticleSystem::allParticleSystems()) {
        if (!system->isActiveAndEnabled() || system->particleCount() == 0)
            continue;
        const int layer = system->gameObject()->layer;
        if (layer >= 0 && layer < 32 && !(view.cullingMask & (1 << layer)))
            continue;
        if (system->renderer.blend == BlendMode::Additive) {
            additive_.push_back(system);
            continue;
        }
        if (!begun) {
            particles_.Begin(view, false);
            begun = true;
        }
        AddParticles(*system);
    }
    if (begun)
        stats_.drawCalls += particles_.End();
    if (additive_.empty())
        return;
    particles_.Begin(view, true);
    for (const ParticleSystem* system : additive_)
        AddParticles(*system);
    stats_.drawCalls += particles_.End();
}

void Renderer::Draw(int width, int height) {
    stats_ = {};
    // By depth, keeping the order they went live in for equal depths. A handful of cameras:
    // sorted in place, as std::stable_sort would take a buffer from the heap every frame.
    cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);

    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The backdrop first, over the whole window, in place of a colour clear. Laid behind the
    // solids afterwards instead, it would save the pixels they cover but test the depth of
    // every other one, and a multisampled window tests each of its samples: on the software
    // rasteriser that costs more than writing the whole backdrop.
    Color top = backdropTop, bottom = backdropBottom;
    if (!cameras_.empty())
        BackdropFor(cameras_.front()->backgroundColor, top, bottom);
    glDisable(GL_DEPTH_TEST);
    DrawBackdrop(top, bottom);

    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        if (i > 0) {
            // A later camera draws over the earlier ones.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        ViewSetup view = ViewFor(*cameras_[i]);
        view.pixelsPerUnit = cameras_[i]->projectionMatrix()[1][1] * static_cast<float>(height) * 0.5f;
        meshes_.Collect(view, lighting, stats_);
        meshes_.DrawOpaque(stats_);
        meshes_.DrawBlended(stats_);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawParticles(view);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    interface_.Draw(UiLayout::Build(), width, height, stats_);
    glDisable(GL_BLEND);
}

} // namespace engine::gles3
