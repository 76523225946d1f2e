#pragma once
// Camera-facing particle quads, streamed per frame: the CPU writes one centre, size and colour
// per particle, the vertex shader turns the quad to the camera. One draw per blend mode and
// buffer-full; storage keeps its capacity between frames.
#include "engine/backend/gles3/GlObjects.h"
#include "engine/backend/gles3/GlProgram.h"
#include "engine/backend/gles3/MeshPass.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gles3 {

class ParticleBatch {
public:
    // The most quads one draw takes (16-bit indices).
    static constexpr std::size_t kMaxQuads = 16384;

    bool Init(std::string& error);
    void Release();

    // Starts a blend group: premultiplied alpha, or additive.
    void Begin(const ViewSetup& view, bool additive);
    // `size` is the quad's edge in world units, `rotation` in radians.
    void Add(const Vector3& centre, float size, float rotation, const Color& color);
    // Draws what was added since Begin.
    int End();

    std::size_t quads() const { return vertices_.size() / 4; }

private:
    struct Vertex {
        float cx, cy, cz;
        float ox, oy, rotation;
        std::uint8_t rgba[4];
    };
    int Flush();

    GlProgram program_;
    int uViewProjection_ = -1, uRight_ = -1, uUp_ = -1, uAdditive_ = -1;
    GlBuffers buffers_;
    std::size_t vboCapacity_ = 0;
    std::vector<Vertex> vertices_;
    ViewSetup view_;
    bool additive_ = false;
    int draws_ = 0;
};

} // namespace engine::gles3
