#pragma once
// The GL objects the passes share in shape: a vertex array with its vertex and index buffers,
// buffers refilled every frame, and textures uploaded whole.
#include <cstddef>
#include <initializer_list>

namespace engine::gles3 {

// A vertex array with one vertex and one index buffer. Create binds all three.
struct GlBuffers {
    unsigned vao = 0, vbo = 0, ibo = 0;

    void Create();
    void Release();
};

// One attribute of an interleaved vertex: `components` floats at `offset` bytes into the vertex,
// or, for colours, that many bytes read as 0 to 1.
struct VertexAttribute {
    int components;
    std::size_t offset;
    bool normalisedBytes = false;
};
// Tells the bound vertex array how to read vertices of `stride` bytes from the bound vertex
// buffer: the attributes in order, at locations 0, 1, 2, ...
void SetVertexLayout(std::size_t stride, std::initializer_list<VertexAttribute> attributes);

// Fills the buffer bound to `target` with `bytes` from `data`, growing its storage (twice what
// is asked, at most `limit` bytes) only when it is too small: steady frames allocate nothing.
void StreamBuffer(unsigned target, std::size_t& capacity, const void* data, std::size_t bytes,
                  std::size_t limit = static_cast<std::size_t>(-1));

// Creates `texture` when it is 0, then uploads a whole image with smooth filtering and clamped
// edges.
void UploadTexture(unsigned& texture, int internalFormat, unsigned format, int width, int height,
                   const void* pixels);

} // namespace engine::gles3
