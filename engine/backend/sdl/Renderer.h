#pragma once
// Draws one frame of the running scene into the bound framebuffer, back to front: the
// gradient backdrop, the lit meshes of every active MeshRenderer (grouped by material), the
// particles, then the interface of every canvas.
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/Icons.h"
#include "engine/backend/sdl/MeshPass.h"
#include "engine/backend/sdl/ParticleBatch.h"
#include "engine/backend/sdl/SdfAtlas.h"
#include "engine/backend/sdl/UiBatch.h"
#include "engine/core/Math.h"

#include <array>
#include <string>

namespace engine::sdl {

struct FrameStats {
    int drawCalls = 0;
    int meshes = 0;
    int particles = 0;
    int uiVertices = 0;
};

class Renderer {
public:
    bool Init(std::string& error);
    void Shutdown();
    void Draw(int width, int height);

    // The backdrop's colours at the top and the bottom of the screen.
    Color backdropTop{0.62f, 0.82f, 0.98f};
    Color backdropBottom{0.98f, 0.93f, 0.88f};

    const FrameStats& stats() const { return stats_; }
    UiBatch& ui() { return ui_; }
    MeshPass& meshes() { return meshes_; }
    ParticleBatch& particles() { return particles_; }
    Lighting lighting;
    const SdfAtlas& atlas() const { return atlas_; }
    // The atlas cell of an icon, spanning its box plus the field padding.
    const AtlasRegion& IconRegion(Icon icon) const { return icons_[static_cast<std::size_t>(icon)]; }
    // The rectangle an atlas cell must cover so that its inner box lands on `box`.
    static UiRect CellFrame(const AtlasRegion& region, const UiRect& box);

    static constexpr int kIconInner = 48;
    static constexpr int kIconPadding = 6;

private:
    void DrawBackdrop();

    GlProgram backdrop_;
    int backdropTopUniform_ = -1, backdropBottomUniform_ = -1;
    unsigned emptyVao_ = 0;
    SdfAtlas atlas_;
    std::array<AtlasRegion, static_cast<std::size_t>(Icon::Count)> icons_{};
    UiBatch ui_;
    MeshPass meshes_;
    ParticleBatch particles_;
    FrameStats stats_;
};

} // namespace engine::sdl
