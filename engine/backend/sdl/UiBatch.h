#pragma once
// Collects the interface's shapes for one frame and draws them with as few calls as the
// atlas allows (one, today). Buffers keep their capacity between frames.
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/SdfAtlas.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

// Pixels, origin top left.
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    Vector2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// The part of `rect` that a fill of `amount` (0..1) leaves, growing from the left edge or
// from the right.
UiRect HorizontalFill(const UiRect& rect, float amount, bool fromLeft);
UiRect VerticalFill(const UiRect& rect, float amount, bool fromBottom);
// The sector of `rect` that a radial fill of `amount` covers, as a fan around the centre:
// out[0] is the centre, then the outline points in order. Angles in degrees from "up",
// clockwise on screen. Returns the number of points (0 when nothing shows).
int RadialFillPolygon(const UiRect& rect, float amount, float startDegrees, bool clockwise, Vector2 out[8]);

struct UiShape {
    UiRect frame;     // the rectangle the shape is laid out in (corners, atlas mapping)
    float radius = 0; // corner radius in pixels (solid shapes)
    Color color = Color::white();
    const AtlasRegion* region = nullptr; // an atlas shape: the cell spans `frame`
};

class UiBatch {
public:
    struct Vertex {
        float x, y, u, v, lx, ly;
        float halfW, halfH, radius, mode;
        std::uint8_t rgba[4];
    };

    bool Init(std::string& error);
    void Release();

    // Starts a frame's interface; shapes are drawn in the order they come.
    void Begin(int screenWidth, int screenHeight, unsigned atlasTexture);
    void Rect(const UiShape& shape) { Rect(shape, shape.frame); }
    // Draws the part of the shape inside `visible` (a fill), keeping the shape's frame.
    void Rect(const UiShape& shape, const UiRect& visible);
    // A fan around points[0] (a radial fill), in the shape's frame.
    void Fan(const UiShape& shape, const Vector2* points, int count);
    // Draws what is still collected.
    void Flush();

    std::size_t vertexCount() const { return vertices_.size(); }
    int drawCalls() const { return drawCalls_; }

private:
    // Room for `count` more vertices, drawing what is collected when the indices would overflow.
    std::uint16_t Reserve(int count);
    void Emit(const UiShape& shape, Vector2 p);

    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t vboCapacity_ = 0, iboCapacity_ = 0;
    GlProgram program_;
    int screenUniform_ = -1, atlasUniform_ = -1;
    int drawCalls_ = 0;
    int screenW_ = 0, screenH_ = 0;
    unsigned atlas_ = 0;
};

} // namespace engine::sdl
