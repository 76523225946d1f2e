#include "engine/backend/gles3/UiBatch.h"

#include "engine/backend/gles3/Gl.h"
#include "engine/backend/gles3/Shaders.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine::gles3 {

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
    SetVertexLayout(sizeof(Vertex), {{2, offsetof(Vertex, x)},
                                     {2, offsetof(Vertex, u)},
                                     {2, offsetof(Vertex, localX)},
                                     {3, offsetof(Vertex, halfW)},
                                     {4, offsetof(Vertex, rgba), true}});
    glBindVertexArray(0);
    vertices_.reserve(8192);
    indices_.reserve(12288);
    open_.reserve(1024);
    placed_.reserve(256);
    batches_.reserve(16);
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
    open_.clear();
    for (std::size_t i = 0; i < batchCount_; ++i)
        batches_[i].indices.clear();
    batchCount_ = 0;
    placed_.clear();
    drawCalls_ = 0;
    verticesDrawn_ = 0;
    screenW_ = screenWidth;
    screenH_ = screenHeight;
    atlas_ = atlasTexture;
    picture_ = 0;
    mode_ = kShape;
}

void UiBatch::Place() {
    if (open_.empty())
        return;
    Placed box{vertices_[open_[0]].x, vertices_[open_[0]].y, vertices_[open_[0]].x, vertices_[open_[0]].y, 0};
    for (std::uint32_t i : open_) {
        box.x0 = std::min(box.x0, vertices_[i].x);
        box.y0 = std::min(box.y0, vertices_[i].y);
        box.x1 = std::max(box.x1, vertices_[i].x);
        box.y1 = std::max(box.y1, vertices_[i].y);
    }
    box.x0 -= 1.0f;
    box.y0 -= 1.0f;
    box.x1 += 1.0f;
    box.y1 += 1.0f;
    // After the last batch holding anything it covers, in the first batch of its kind.
    std::size_t after = 0;
    for (const Placed& p : placed_)
        if (p.batch >= after && p.x0 < box.x1 && box.x0 < p.x1 && p.y0 < box.y1 && box.y0 < p.y1)
            after = p.batch;
    std::size_t target = after;
    while (target < batchCount_ && (batches_[target].mode != mode_ || batches_[target].picture != picture_))
        ++target;
    if (target == batchCount_) {
        if (batchCount_ == batches_.size())
            batches_.push_back({});
        batches_[batchCount_].mode = mode_;
        batches_[batchCount_].picture = picture_;
        ++batchCount_;
    }
    auto& indices = batches_[target].indices;
    indices.insert(indices.end(), open_.begin(), open_.end());
    box.batch = target;
    placed_.push_back(box);
    open_.clear();
}

void UiBatch::Use(Mode mode, unsigned picture) {
    Place();
    mode_ = mode;
    picture_ = mode == kPicture ? picture : 0;
}

void UiBatch::Triangles(const Vertex* v, std::size_t count) {
    count -= count % 3;
    if (count == 0)
        return;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + count);
    for (std::size_t i = 0; i < count; ++i)
        open_.push_back(base + static_cast<std::uint32_t>(i));
}

void UiBatch::Quad(const Vertex (&corners)[4]) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        open_.push_back(base + i);
}

void UiBatch::Flush() {
    Place();
    if (batchCount_ == 0) {
        vertices_.clear();
        return;
    }
    indices_.clear();
    for (std::size_t b = 0; b < batchCount_; ++b)
        indices_.insert(indices_.end(), batches_[b].indices.begin(), batches_[b].indices.end());
    glBindVertexArray(buffers_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo);
    StreamBuffer(GL_ARRAY_BUFFER, vboCapacity_, vertices_.data(), vertices_.size() * sizeof(Vertex));
    StreamBuffer(GL_ELEMENT_ARRAY_BUFFER, iboCapacity_, indices_.data(),
                 indices_.size() * sizeof(std::uint32_t));
    ++uploads_;
    const Program* current = nullptr;
    unsigned bound = 0; // no texture is 0 here: a picture that failed to load is drawn plain
    std::size_t first = 0;
    for (std::size_t b = 0; b < batchCount_; ++b) {
        const Batch& batch = batches_[b];
        const Program& p = programs_[batch.mode];
        if (&p != current) {
            current = &p;
            p.program.Use();
            glUniform2f(p.screen, static_cast<float>(screenW_), static_cast<float>(screenH_));
            if (p.texture >= 0)
                glUniform1i(p.texture, 0);
        }
        if (p.texture >= 0) {
            const unsigned texture = batch.mode == kPicture ? batch.picture : atlas_;
            if (texture != bound) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, texture);
                bound = texture;
            }
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
        first += batch.indices.size();
        ++drawCalls_;
    }
    glBindVertexArray(0);
    verticesDrawn_ += vertices_.size();
    vertices_.clear();
    indices_.clear();
    for (std::size_t i = 0; i < batchCount_; ++i)
        batches_[i].indices.clear();
    batchCount_ = 0;
    placed_.clear();
}

} // namespace engine::gles3
