#include "engine/backend/gles3/ParticleBatch.h"

#include "engine/backend/gles3/Gl.h"
#include "engine/backend/gles3/GlObjects.h"
#include "engine/backend/gles3/Shaders.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

namespace engine::gles3 {

bool ParticleBatch::Init(std::string& error) {
    if (!program_.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error))
        return false;
    uViewProjection_ = program_.Uniform("uViewProjection");
    uRight_ = program_.Uniform("uCameraRight");
    uUp_ = program_.Uniform("uCameraUp");
    uAdditive_ = program_.Uniform("uAdditive");

    // Every quad has the same corners in the same order, so the indices are made once.
    std::vector<std::uint16_t> indices(kMaxQuads * 6);
    for (std::size_t q = 0; q < kMaxQuads; ++q) {
        const auto b = static_cast<std::uint16_t>(q * 4);
        const std::uint16_t quad[6] = {
            b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
            b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    buffers_.Create();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    SetVertexLayout(
        sizeof(Vertex),
        {{3, offsetof(Vertex, cx)}, {3, offsetof(Vertex, ox)}, {4, offsetof(Vertex, rgba), true}});
    glBindVertexArray(0);
    vertices_.reserve(1024 * 4);
    return true;
}

void ParticleBatch::Release() {
    buffers_.Release();
    vboCapacity_ = 0;
    program_.Release();
}

void ParticleBatch::Begin(const ViewSetup& view, bool additive) {
    view_ = view;
    additive_ = additive;
    vertices_.clear();
    draws_ = 0;
}

void ParticleBatch::Add(const Vector3& c, float size, float rotation, const Color& color) {
    if (size <= 0 || color.a <= 0)
        return;
    if (vertices_.size() / 4 >= kMaxQuads)
        Flush();
    auto byte = [](float f) { return static_cast<std::uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
    const float h = size * 0.5f;
    const std::uint8_t rgba[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    for (const auto& corner : {Vector2(-h, -h), Vector2(h, -h), Vector2(h, h), Vector2(-h, h)})
        vertices_.push_back(
            {c.x, c.y, c.z, corner.x, corner.y, rotation, {rgba[0], rgba[1], rgba[2], rgba[3]}});
}

int ParticleBatch::Flush() {
    if (vertices_.empty())
        return 0;
    program_.Use();
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view_.viewProjection));
    glUniform3fv(uRight_, 1, glm::value_ptr(view_.cameraRight));
    glUniform3fv(uUp_, 1, glm::value_ptr(view_.cameraUp));
    glUniform1f(uAdditive_, additive_ ? 1.0f : 0.0f);
    glBindVertexArray(buffers_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_.vbo);
    StreamBuffer(GL_ARRAY_BUFFER, vboCapacity_, vertices_.data(), vertices_.size() * sizeof(Vertex),
                 kMaxQuads * 4 * sizeof(Vertex));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    vertices_.clear();
    return ++draws_, 1;
}

int ParticleBatch::End() {
    Flush();
    return draws_;
}

} // namespace engine::gles3
