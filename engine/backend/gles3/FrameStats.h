#pragma once

namespace engine::gles3 {

// What one frame drew, counted by the passes as they draw: for the screen benchmark and tests.
struct FrameStats {
    int drawCalls = 0;
    int meshes = 0;
    int particles = 0;
    int uiVertices = 0;
    int triangles = 0;
};

} // namespace engine::gles3
