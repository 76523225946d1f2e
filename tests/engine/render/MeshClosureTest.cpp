// Which meshes are whole solids, and which way round: the renderer draws only the outside of
// those, so a mesh taken for closed when it is not would show holes.
#include "engine/render/MeshClosure.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// Swapping the last two corners of each triangle flips its winding while vertices and normals stay
// as they are. The cube then classifies as Inward, so the answer comes from index order and not
// from the stored normals.
void Reverse(Mesh& m) {
    for (auto& indices : m.subMeshes)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
}

// Appends `other` moved by `offset` as more triangles of sub-mesh 0.
void Append(Mesh& m, const Mesh& other, Vector3 offset) {
    // Taken before any vertex is added, since it shifts the appended indices: with 24 vertices
    // present, index 5 of the other mesh becomes 29.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (std::size_t i = 0; i < other.vertices.size(); ++i) {
        m.vertices.push_back(other.vertices[i] + offset);
        m.normals.push_back(other.normals[i]);
    }
    m.uvs.clear();
    for (const auto& indices : other.subMeshes)
        for (std::uint32_t i : indices)
            m.subMeshes[0].push_back(base + i);
}

struct Case {
    const char* what;
    std::function<void(Mesh&)> change; // applied to a unit cube
    Closure expected;
};

TEST(MeshClosure, TellsSolidsFromOpenOrInconsistentSurfaces) {
    const Case cases[] = {
        {"a cube, its corners split per face", [](Mesh&) {}, Closure::Outward},
        {"a cube wound inside out", Reverse, Closure::Inward},
        {"a cube split into sub-meshes",
         [](Mesh& m) {
             // Copied first because the assignment below replaces the list being split. The first
             // part holds six of the cube's twelve triangles and neither part is closed by itself,
             // so edges have to be matched across sub-meshes.
             const std::vector<std::uint32_t> all = m.subMeshes[0];
             m.subMeshes = {{all.begin(), all.begin() + 18}, {all.begin() + 18, all.end()}};
         },
         Closure::Outward},
        {"a cube with corners off by float noise",
         [](Mesh& m) {
             // Moves every second vertex by 1e-7, so copies of one corner may differ slightly and
             // still have to count as the same point.
             for (std::size_t i = 0; i < m.vertices.size(); i += 2)
                 m.vertices[i] += Vector3(1e-7f, -1e-7f, 1e-7f);
         },
         Closure::Outward},
        {"a cube missing a triangle", [](Mesh& m) { m.subMeshes[0].resize(m.subMeshes[0].size() - 3); },
         Closure::Open},
        {"a cube with one triangle turned", [](Mesh& m) { std::swap(m.subMeshes[0][1], m.subMeshes[0][2]); },
         Closure::Open},
        {"a cube with a fin on an edge (three triangles on it)",
         [](Mesh& m) {
             const auto& t = m.subMeshes[0];
             // The indices are copied out because t refers to the list that grows below. The new
             // triangles are one triangle wound both ways, so each directed edge in them has its
             // reverse; what makes the surface open is that more than two triangles meet on the
             // edge a-b.
             const std::uint32_t a = t[0], b = t[1];
             m.vertices.push_back(m.vertices[a] * 3.0f);
             m.normals.push_back({0, 1, 0});
             m.uvs.push_back({0, 0});
             const auto c = static_cast<std::uint32_t>(m.vertices.size() - 1);
             m.subMeshes[0].insert(m.subMeshes[0].end(), {a, c, b, b, c, a});
         },
         Closure::Open},
        {"two separate cubes",
         [](Mesh& m) {
             Append(m, *Primitives::Cube(), {3, 0, 0});
         },
         Closure::Outward},
        {"two cubes, one inside out",
         [](Mesh& m) {
             Mesh inside = *Primitives::Cube({0.5f, 0.5f, 0.5f});
             // The small cube's signed volume is -0.125 against 1 for the other, so their sum of
             // 0.875 would still look outward; each separate piece has to be judged on its own.
             Reverse(inside);
             Append(m, inside, {3, 0, 0});
         },
         Closure::Open},
    };
    for (const Case& c : cases) {
        auto mesh = Primitives::Cube();
        c.change(*mesh);
        MeshClosure closure;
        EXPECT_EQ(closure.Classify(*mesh), c.expected) << c.what;
    }
}

TEST(MeshClosure, PrimitivesThatEncloseAVolumeAreSolidsAndAPlaneIsNot) {
    MeshClosure closure; // one classifier for all: what it keeps between calls must not leak
    EXPECT_EQ(closure.Classify(*Primitives::Sphere(0.5f, 12, 8)), Closure::Outward);
    EXPECT_EQ(closure.Classify(*Primitives::Cylinder(0.5f, 2, 10)), Closure::Outward);
    EXPECT_EQ(closure.Classify(*Primitives::Plane(1, 1)), Closure::Open);
    EXPECT_EQ(closure.Classify(*Primitives::Cube({2, 1, 1})), Closure::Outward);
    Mesh empty;
    EXPECT_EQ(closure.Classify(empty), Closure::Open);
}

} // namespace
