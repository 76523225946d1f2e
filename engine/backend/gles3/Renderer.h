#pragma once
// Draws one frame of the running scene into the bound framebuffer, back to front: the
// gradient backdrop, then for every camera in depth order the lit meshes of the active
// MeshRenderers (grouped by material) and the particles, then the interface of every canvas.
#include "engine/backend/gles3/FrameStats.h"
#include "engine/backend/gles3/GlProgram.h"
#include "engine/backend/gles3/InterfacePass.h"
#include "engine/backend/gles3/MeshPass.h"
#include "engine/backend/gles3/ParticleBatch.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class ParticleSystem;
} // namespace engine

namespace engine::gles3 {

class Renderer {
public:
    bool Init(std::string& error);
    void Shutdown();
    void Draw(int width, int height);

    // The backdrop without a camera; with one, it comes from the first camera's background.
    Color backdropTop{0.62f, 0.82f, 0.98f};
    Color backdropBottom{0.98f, 0.93f, 0.88f};
    // The soft gradient a camera's background colour becomes: the colour itself at the top,
    // paling towards the bottom.
    static void BackdropFor(const Color& background, Color& top, Color& bottom);
    static ViewSetup ViewFor(const Camera& camera);

    Lighting lighting;

    const FrameStats& stats() const { return stats_; }
    MeshPass& meshes() { return meshes_; }
    ParticleBatch& particles() { return particles_; }
    InterfacePass& interface() { return interface_; }

private:
    void DrawBackdrop(const Color& top, const Color& bottom);
    void DrawParticles(const ViewSetup& view);
    void AddParticles(const ParticleSystem& system);

    GlProgram backdrop_;
    int backdropTopUniform_ = -1, backdropBottomUniform_ = -1, backdropRowsUniform_ = -1;
    unsigned emptyVao_ = 0;
    MeshPass meshes_;
    ParticleBatch particles_;
    InterfacePass interface_;
    std::vector<Camera*> cameras_;
    std::vector<const ParticleSystem*> additive_;
    FrameStats stats_;
};

} // namespace engine::gles3
