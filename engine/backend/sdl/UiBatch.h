#pragma once
// Collects the interface's triangles for one frame and draws them in order, with as few
// calls as textures allow: everything drawn from the distance-field atlas (plain and rounded
// rectangles, icons, glyphs) shares one call; a picture sprite costs a call when it changes.
// Buffers keep their capacity between frames.
#include "engine/backend/sdl/GlProgram.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

class UiBatch {
public:
    enum Mode : std::uint8_t { kShape = 0, kField = 1, kPicture = 2 };

    // Every vertex carries the shape it belongs to, so that one call can mix shapes:
    //   kShape:   a rounded rectangle evaluated per pixel from `local` (pixels from the shape's
    //             centre), `half` (its half size in pixels) and `radius`;
    //   kField:   the atlas's distance field at `uv` (glyphs, icons);
    //   kPicture: the current picture at `uv`.
    struct Vertex {
        float x, y;
        float u, v;
        float localX, localY;
        float halfW, halfH, radius, mode;
        std::uint8_t rgba[4];
    };

    bool Init(std::string& error);
    void Release();

    // Starts a frame's interface with the atlas texture.
    void Begin(int screenWidth, int screenHeight, unsigned atlasTexture);
    // Pictures are drawn from this texture; changing it draws what came before.
    void SetPicture(unsigned texture);
    // Three vertices a triangle.
    void Triangles(const Vertex* vertices, std::size_t count);
    void Quad(const Vertex (&corners)[4]);
    // Draws what is still collected.
    void Flush();

    std::size_t vertexCount() const { return vertices_.size(); }
    int drawCalls() const { return drawCalls_; }
    static std::uint8_t Byte(float f) { return static_cast<std::uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); }

private:
    // Room for `count` more vertices: draws what is collected when 16-bit indices would overflow.
    std::uint16_t Reserve(std::size_t count);

    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t vboCapacity_ = 0, iboCapacity_ = 0;
    GlProgram program_;
    int screenUniform_ = -1, atlasUniform_ = -1, pictureUniform_ = -1;
    int drawCalls_ = 0;
    int screenW_ = 0, screenH_ = 0;
    unsigned atlas_ = 0, picture_ = 0;
};

} // namespace engine::sdl
