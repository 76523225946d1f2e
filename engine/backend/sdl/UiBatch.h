#pragma once
// Collects the interface's triangles for one frame and draws them in order, one call for each
// run of the same kind: plain and rounded rectangles, atlas shapes (icons, glyphs), or
// pictures from one file. Buffers keep their capacity between frames.
#include "engine/backend/sdl/GlObjects.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

class UiBatch {
public:
    enum Mode : std::uint8_t { kShape = 0, kField = 1, kPicture = 2 };

    // What a run of vertices is drawn as (see Use):
    //   kShape:   a rounded rectangle evaluated per pixel from `local` (pixels from the shape's
    //             centre), `half` (its half size in pixels) and `radius`;
    //   kField:   the atlas's distance field at `uv` (glyphs, icons);
    //   kPicture: the picture given to Use() at `uv`.
    struct Vertex {
        float x, y;
        float u, v;
        float localX, localY;
        float halfW, halfH, radius;
        std::uint8_t rgba[4];
    };

    bool Init(std::string& error);
    void Release();

    // Starts a frame's interface with the atlas texture.
    void Begin(int screenWidth, int screenHeight, unsigned atlasTexture);
    // What the next triangles are (`picture`: the texture of kPicture); a change draws what
    // came before.
    void Use(Mode mode, unsigned picture = 0);
    // Three vertices a triangle.
    void Triangles(const Vertex* vertices, std::size_t count);
    void Quad(const Vertex (&corners)[4]);
    // Draws what is still collected.
    void Flush();

    // Since Begin.
    std::size_t verticesDrawn() const { return verticesDrawn_; }
    int drawCalls() const { return drawCalls_; }
    static std::uint8_t Byte(float f) { return static_cast<std::uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); }

private:
    // Room for `count` more vertices: draws what is collected when 16-bit indices would overflow.
    std::uint16_t Reserve(std::size_t count);

    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    GlBuffers buffers_;
    std::size_t vboCapacity_ = 0, iboCapacity_ = 0;
    struct Program {
        GlProgram program;
        int screen = -1, texture = -1;
    };
    Program programs_[3];
    int drawCalls_ = 0;
    std::size_t verticesDrawn_ = 0;
    int screenW_ = 0, screenH_ = 0;
    unsigned atlas_ = 0, picture_ = 0;
    Mode mode_ = kShape;
};

} // namespace engine::sdl
