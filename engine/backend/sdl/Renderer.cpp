#include "engine/backend/sdl/Renderer.h"

#include "engine/backend/sdl/Shaders.h"

#include <GLES3/gl3.h>

namespace engine::sdl {

bool Renderer::Init(std::string& error) {
    if (!backdrop_.Build("backdrop", shaders::kBackdropVertex, shaders::kBackdropFragment, error))
        return false;
    backdropTopUniform_ = backdrop_.Uniform("uTop");
    backdropBottomUniform_ = backdrop_.Uniform("uBottom");
    glGenVertexArrays(1, &emptyVao_);
    if (!ui_.Init(error) || !meshes_.Init(error) || !particles_.Init(error))
        return false;

    atlas_.Reset(1024, 512);
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        const Icon icon = static_cast<Icon>(i);
        const auto field = RasteriseField(kIconInner, kIconPadding, [icon](float x, float y) {
            return IconDistance(icon, {x, y});
        });
        const int size = kIconInner + 2 * kIconPadding;
        const auto region = atlas_.Add(size, size, kIconPadding, field.data());
        if (!region) {
            error = "the interface atlas is too small for the icons";
            return false;
        }
        icons_[i] = *region;
    }
    atlas_.Upload();
    return true;
}

void Renderer::Shutdown() {
    backdrop_.Release();
    if (emptyVao_)
        glDeleteVertexArrays(1, &emptyVao_);
    emptyVao_ = 0;
    ui_.Release();
    meshes_.Release();
    particles_.Release();
    atlas_.Release();
}

UiRect Renderer::CellFrame(const AtlasRegion& region, const UiRect& box) {
    const float inner = static_cast<float>(region.width - 2 * region.padding);
    const float px = box.w / inner * static_cast<float>(region.padding);
    const float py = box.h / inner * static_cast<float>(region.padding);
    return {box.x - px, box.y - py, box.w + 2 * px, box.h + 2 * py};
}

void Renderer::DrawBackdrop() {
    backdrop_.Use();
    glUniform3f(backdropTopUniform_, backdropTop.r, backdropTop.g, backdropTop.b);
    glUniform3f(backdropBottomUniform_, backdropBottom.r, backdropBottom.g, backdropBottom.b);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

void Renderer::Draw(int width, int height) {
    stats_ = {};
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    DrawBackdrop();

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_.Begin(width, height, atlas_.texture());
    ui_.Flush();
    stats_.drawCalls += ui_.drawCalls();
    glDisable(GL_BLEND);
}

} // namespace engine::sdl
