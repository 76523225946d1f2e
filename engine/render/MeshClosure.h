#pragma once
// Whether a mesh is the whole surface of solids: every edge, its vertices taken by position,
// is shared by exactly two triangles that run along it in opposite directions. The inside of
// such a surface is never seen from outside it, so a renderer may skip the triangles that
// face away from the eye; which side is outside follows from the sign of the enclosed volume,
// which must be the same for every separate piece of the mesh.
//
// Vertices split for hard edges or seams (same position, different normal or uv) count as
// one; positions closer than a hundred-thousandth of the mesh's size are the same. Anything
// else (an open band, a loose quad, a fin shared by three triangles, a triangle wound against
// its neighbours) is Open, and drawn from both sides.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Mesh;

enum class Closure : std::uint8_t {
    Open,
    Outward, // triangles face out of the solid (the mesh's winding contract)
    Inward,  // closed, but wound the other way round
};

// Keeps its working arrays between calls: classifying meshes of similar sizes allocates nothing.
class MeshClosure {
public:
    Closure Classify(const Mesh& mesh);

private:
    struct Corner {
        std::int64_t x, y, z;
        std::uint32_t vertex;
    };
    std::vector<Corner> corners_;
    std::vector<std::uint32_t> welded_;
    std::vector<std::pair<std::uint64_t, bool>> edges_; // (low << 32 | high, runs low to high)
    std::vector<std::uint32_t> piece_;                  // union-find over welded vertices
    std::vector<double> volume_;                        // six times each piece's volume
};

} // namespace engine
