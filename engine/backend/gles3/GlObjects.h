#pragma once
// The GL objects the passes share in shape: a vertex array with its vertex and index buffers,
// buffers refilled every frame, and textures uploaded whole.
#include <cstddef>

namespace engine::gles3 {

// A vertex array with one vertex and one index buffer. Create binds all three.
struct GlBuffers {
    unsigned vao = 0, vbo = 0, ibo = 0;

    void Create();
    void Release();
};

// Fills the buffer bound to `target` with `bytes` from `data`, growing its storage (twice what
// is asked, at most `limit` bytes) only when it is too small: steady frames allocate nothing.
void StreamBuffer(unsigned target, std::size_t& capacity, const void* data, std::size_t bytes,
                  std::size_t limit = static_cast<std::size_t>(-1));

// Creates `texture` when it is 0, then uploads a whole image with smooth filtering and clamped
// edges.
void UploadTexture(unsigned& texture, int internalFormat, unsigned format, int width, int height,
                   const void* pixels);

} // namespace engine::gles3
