#pragma once
// Mesh: triangle geometry as plain CPU arrays for the renderer to upload.
//
// Vertices carry a position and a normal, optionally uvs and colours (an empty array means
// "not present"; a non-empty one has one entry per vertex). Triangles are grouped in sub-meshes;
// sub-mesh i is drawn with material slot i of the MeshRenderer. Every triangle (a, b, c) is
// wound so that cross(b - a, c - a) points to its front, the side its normals face.
//
// Whoever edits the arrays calls MarkModified() afterwards; the renderer re-uploads a mesh
// whose version changed. Resizing the arrays to the size they already have allocates nothing,
// which is what generators rely on to rebuild every frame without touching the heap.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
};

class Mesh {
public:
    explicit Mesh(std::string_view name = "Mesh") : name(name) {}

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::vector<std::uint32_t>> subMeshes;
    Bounds bounds;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    std::size_t indexCount() const;

    // Empties every array (keeping their storage).
    void Clear();
    // Area-weighted smooth normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    // True when the arrays agree: normals (and uvs, colours if present) match the vertex count
    // and every index is in range. The renderer skips meshes that fail this.
    bool IsValid() const;

    void MarkModified() { ++version_; }
    std::uint64_t version() const { return version_; }

private:
    std::uint64_t version_ = 1;
};

// Simple solids for content builders, centred on the origin, one sub-mesh each.
namespace Primitives {
std::shared_ptr<Mesh> Cube(const Vector3& size = {1, 1, 1});
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Upright along y, from -height/2 to +height/2, with caps.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// In the xz plane, facing up.
std::shared_ptr<Mesh> Plane(float width = 1.0f, float depth = 1.0f);
} // namespace Primitives

} // namespace engine
