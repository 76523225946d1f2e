#include "engine/backend/sdl/UiBatch.h"

#include "engine/backend/sdl/Shaders.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace engine::sdl {

bool UiBatch::Init(std::string& error) {
    struct Source {
        const char* name;
        const char* fragment;
        const char* texture;
    };
    static constexpr Source kSources[] = {
        {"interface shapes", shaders::kUiShapeFragment, nullptr},
        {"interface atlas", shaders::kUiFieldFragment, "uAtlas"},
        {"interface pictures", shaders::kUiPictureFragment, "uPicture"},
    };
    for (int i = 0; i < 3; ++i) {
        Program& p = programs_[i];
        if (!p.program.Build(kSources[i].name, shaders::kUiVertex, kSources[i].fragment, error))
            return false;
        p.screen = p.program.Uniform("uScreen");
        p.texture = kSources[i].texture ? p.program.Uniform(kSources[i].texture) : -1;
    }
    buffers_.Create();
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, localX)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, halfW)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, rgba)));
    glBindVertexArray(0);
    vertices_.reserve(8192);
    indices_.reserve(12288);
    return true;
}

void UiBatch::Release() {
    buffers_.Release();
    vboCapacity_ = iboCapacity_ = 0;
    for (Program& p : programs_)
        p.program.Release();
}

void UiBatch::Begin(int screenWidth, int screenHeight, unsigned atlasTexture) {
    vertices_.clear();
    indices_.clear();
    drawCalls_ = 0;
    verticesDrawn_ = 0;
    screenW_ = screenWidth;
    screenH_ = screenHeight;
    atlas_ = atlasTexture;
    picture_ = 0;
    mode_ = kShape;
}

void UiBatch::Use(Mode mode, unsigned picture) {
    if (mode != kPicture)
        picture = 0;
    if (mode == mode_ && picture == picture_)
        return;
    Flush();
    mode_ = mode;
    picture_ = picture;
}

std::uint16_t UiBatch::Reserve(std::size_t count) {
    if (vertices_.size() + count > 65535)
        Flush();
    return static_cast<std::uint16_t>(vertices_.size());
}

void UiBatch::Triangles(const Vertex* v, std::size_t count) {
    count -= count % 3;
    if (count == 0)
        return;
    const std::uint16_t base = Reserve(count);
    vertices_.insert(vertices_.end(), v, v + count);
    for (std::size_t i = 0; i < count; ++i)
        indices_.push_back(static_cast<std::uint16_t>(base + i));
}

void UiBatch::Quad(const Vertex (&corners)[4]) {
    const std::uint16_t base = Reserve(4);
    vertices_.insert(vertices_.end(), corners, corners + 4);
    for (std::uint16_t i : {0, 1, 2, 0, 2, 3})
        indices_.push_back(static_cast<std::uint16_t>(base + i));
}

void UiBatch::Flush() {
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    const Program& p = programs_[mode_];
    p.program.Use();
    glUniform2f(p.screen, static_cast<float>(screenW_), static_cast<float>(screenH_));
    if (p.texture >= 0) {
        glUniform1i(p.texture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mode_ == kPicture ? picture_ : atlas_);
    }
    glBindVertexArray(buffers_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo);
    StreamBuffer(GL_ARRAY_BUFFER, vboCapacity_, vertices_.data(), vertices_.size() * sizeof(Vertex));
    StreamBuffer(GL_ELEMENT_ARRAY_BUFFER, iboCapacity_, indices_.data(),
                 indices_.size() * sizeof(std::uint16_t));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    ++drawCalls_;
    verticesDrawn_ += vertices_.size();
    vertices_.clear();
    indices_.clear();
}

} // namespace engine::sdl
