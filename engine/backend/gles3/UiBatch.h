#pragma once
// Collects the interface's elements for one frame and draws them in as few calls as their
// order allows, one call per batch of one kind: plain and rounded rectangles, atlas shapes
// (icons, glyphs), or pictures from one file.
//
// Elements are drawn back to front, but only where they overlap does the order show: an
// element joins the earliest batch of its kind that comes after every batch holding an element
// it overlaps (on screen, by its triangles' bounds), so a panel's labels and the panels beside
// it share calls while a label over a chip over another label stays in order. Changing
// programs is what costs (a software rasteriser pays dearly for each change), not the number
// of triangles in a call. The frame goes up in one upload; buffers keep their capacity.
#include "engine/backend/gles3/GlObjects.h"
#include "engine/backend/gles3/GlProgram.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gles3 {

class UiBatch {
public:
    enum Mode : std::uint8_t { kShape = 0, kField = 1, kPicture = 2 };

    // What an element's vertices are drawn as (see Use):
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
    // Starts an element drawn as `mode` (`picture`: the texture of kPicture); the triangles
    // up to the next call are its.
    void Use(Mode mode, unsigned picture = 0);
    // Three vertices a triangle.
    void Triangles(const Vertex* vertices, std::size_t count);
    void Quad(const Vertex (&corners)[4]);
    // Uploads what was collected since Begin and draws it, batch by batch.
    void Flush();

    // Since Begin.
    std::size_t verticesDrawn() const { return verticesDrawn_; }
    int drawCalls() const { return drawCalls_; }
    // Buffer uploads since Init (one per frame however many batches it has).
    std::uint64_t uploads() const { return uploads_; }
    static std::uint8_t Byte(float f) { return static_cast<std::uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); }

private:
    struct Batch {
        Mode mode;
        unsigned picture;
        std::vector<std::uint32_t> indices; // kept with their capacity from frame to frame
    };
    struct Placed {
        float x0, y0, x1, y1; // screen bounds, a pixel wider all round
        std::size_t batch;
    };
    // Puts the open element (its triangles since the last Use) into its batch.
    void Place();

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> open_; // the open element's indices
    std::vector<Batch> batches_;      // the first batchCount_ are this frame's
    std::size_t batchCount_ = 0;
    std::vector<Placed> placed_;
    std::vector<std::uint32_t> indices_; // every batch's, in drawing order
    GlBuffers buffers_;
    std::size_t vboCapacity_ = 0, iboCapacity_ = 0;
    struct Program {
        GlProgram program;
        int screen = -1, texture = -1;
    };
    Program programs_[3];
    int drawCalls_ = 0;
    std::size_t verticesDrawn_ = 0;
    std::uint64_t uploads_ = 0;
    int screenW_ = 0, screenH_ = 0;
    unsigned atlas_ = 0, picture_ = 0;
    Mode mode_ = kShape;
};

} // namespace engine::gles3
