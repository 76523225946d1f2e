#include "engine/backend/sdl/UiBatch.h"

#include "engine/backend/sdl/Shaders.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

namespace engine::sdl {

UiRect HorizontalFill(const UiRect& r, float amount, bool fromLeft) {
    const float w = r.w * Mathf::Clamp01(amount);
    return fromLeft ? UiRect{r.x, r.y, w, r.h} : UiRect{r.x + r.w - w, r.y, w, r.h};
}

UiRect VerticalFill(const UiRect& r, float amount, bool fromBottom) {
    const float h = r.h * Mathf::Clamp01(amount);
    return fromBottom ? UiRect{r.x, r.y + r.h - h, r.w, h} : UiRect{r.x, r.y, r.w, h};
}

namespace {
// Where the ray from the centre at `degrees` (from up, clockwise) leaves the rectangle.
Vector2 EdgePoint(const UiRect& r, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const Vector2 dir{std::sin(a), -std::cos(a)};
    const float hx = r.w * 0.5f, hy = r.h * 0.5f;
    const float tx = std::abs(dir.x) > 1e-6f ? hx / std::abs(dir.x) : 1e30f;
    const float ty = std::abs(dir.y) > 1e-6f ? hy / std::abs(dir.y) : 1e30f;
    return r.centre() + dir * std::min(tx, ty);
}
// The angle of a corner from up, clockwise, in [0, 360).
float CornerAngle(const UiRect& r, Vector2 corner) {
    const Vector2 d = corner - r.centre();
    float a = std::atan2(d.x, -d.y) * Mathf::Rad2Deg;
    return a < 0 ? a + 360.0f : a;
}
} // namespace

int RadialFillPolygon(const UiRect& r, float amount, float startDegrees, bool clockwise, Vector2 out[8]) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0 || r.w <= 0 || r.h <= 0)
        return 0;
    const float sweep = amount * 360.0f;
    const float sign = clockwise ? 1.0f : -1.0f;
    int n = 0;
    out[n++] = r.centre();
    out[n++] = EdgePoint(r, startDegrees);
    // The corners the sweep passes, in the order it meets them.
    const Vector2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    float along[4];
    for (int i = 0; i < 4; ++i) {
        float rel = sign * (CornerAngle(r, corners[i]) - startDegrees);
        rel = Mathf::Repeat(rel, 360.0f);
        along[i] = rel;
    }
    int order[4] = {0, 1, 2, 3};
    std::sort(order, order + 4, [&](int a, int b) { return along[a] < along[b]; });
    for (int k = 0; k < 4; ++k)
        if (along[order[k]] > 0 && along[order[k]] < sweep)
            out[n++] = corners[order[k]];
    out[n++] = EdgePoint(r, startDegrees + sign * sweep);
    return n;
}

bool UiBatch::Init(std::string& error) {
    if (!program_.Build("interface", shaders::kUiVertex, shaders::kUiFragment, error))
        return false;
    screenUniform_ = program_.Uniform("uScreen");
    atlasUniform_ = program_.Uniform("uAtlas");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, lx)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, halfW)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, rgba)));
    glBindVertexArray(0);
    vertices_.reserve(4096);
    indices_.reserve(6144);
    return true;
}

void UiBatch::Release() {
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (ibo_)
        glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
    vboCapacity_ = iboCapacity_ = 0;
    program_.Release();
}

void UiBatch::Begin(int screenWidth, int screenHeight, unsigned atlasTexture) {
    vertices_.clear();
    indices_.clear();
    drawCalls_ = 0;
    screenW_ = screenWidth;
    screenH_ = screenHeight;
    atlas_ = atlasTexture;
}

std::uint16_t UiBatch::Reserve(int count) {
    if (vertices_.size() + static_cast<std::size_t>(count) > 65535)
        Flush();
    return static_cast<std::uint16_t>(vertices_.size());
}

void UiBatch::Emit(const UiShape& s, Vector2 p) {
    Vertex v{};
    v.x = p.x;
    v.y = p.y;
    const Vector2 c = s.frame.centre();
    v.lx = p.x - c.x;
    v.ly = p.y - c.y;
    v.halfW = s.frame.w * 0.5f;
    v.halfH = s.frame.h * 0.5f;
    v.radius = std::min(s.radius, std::min(v.halfW, v.halfH));
    if (s.region) {
        const float tx = s.frame.w > 0 ? (p.x - s.frame.x) / s.frame.w : 0.0f;
        const float ty = s.frame.h > 0 ? (p.y - s.frame.y) / s.frame.h : 0.0f;
        v.u = s.region->u0 + (s.region->u1 - s.region->u0) * tx;
        v.v = s.region->v0 + (s.region->v1 - s.region->v0) * ty;
        v.mode = 1.0f;
    }
    auto byte = [](float f) { return static_cast<std::uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
    v.rgba[0] = byte(s.color.r);
    v.rgba[1] = byte(s.color.g);
    v.rgba[2] = byte(s.color.b);
    v.rgba[3] = byte(s.color.a);
    vertices_.push_back(v);
}

void UiBatch::Rect(const UiShape& shape, const UiRect& visible) {
    if (visible.w <= 0 || visible.h <= 0 || shape.color.a <= 0)
        return;
    const std::uint16_t base = Reserve(4);
    Emit(shape, {visible.x, visible.y});
    Emit(shape, {visible.x + visible.w, visible.y});
    Emit(shape, {visible.x + visible.w, visible.y + visible.h});
    Emit(shape, {visible.x, visible.y + visible.h});
    for (std::uint16_t i : {0, 1, 2, 0, 2, 3})
        indices_.push_back(static_cast<std::uint16_t>(base + i));
}

void UiBatch::Fan(const UiShape& shape, const Vector2* points, int count) {
    if (count < 3 || shape.color.a <= 0)
        return;
    const std::uint16_t base = Reserve(count);
    for (int i = 0; i < count; ++i)
        Emit(shape, points[i]);
    for (int i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(static_cast<std::uint16_t>(base + i));
        indices_.push_back(static_cast<std::uint16_t>(base + i + 1));
    }
}

void UiBatch::Flush() {
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    program_.Use();
    glUniform2f(screenUniform_, static_cast<float>(screenW_), static_cast<float>(screenH_));
    glUniform1i(atlasUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t vbytes = vertices_.size() * sizeof(Vertex);
    if (vbytes > vboCapacity_) {
        vboCapacity_ = vbytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices_.data());
    const std::size_t ibytes = indices_.size() * sizeof(std::uint16_t);
    if (ibytes > iboCapacity_) {
        iboCapacity_ = ibytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

} // namespace engine::sdl
