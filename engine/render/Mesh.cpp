/*
 * Maintains a triangle mesh's derived data and builds four basic shapes centred on the origin.
 * Each builder fills submesh 0 through AddVertex and AddTriangle and ends in Finish, which
 * computes the bounds and marks the mesh modified. Vertices are duplicated where faces need
 * different normals or uvs. AddTriangle settles the winding from an outward direction, so builders
 * need not care about corner order.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>

namespace engine {

std::size_t Mesh::indexCount() const {
    std::size_t n = 0;
    for (const auto& s : subMeshes)
        n += s.size();
    return n;
}

// Removes the submeshes themselves too, so one must be added before indices can be stored again.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    for (auto& s : subMeshes)
        s.clear();
    subMeshes.clear();
    bounds = {};
    MarkModified();
}

// Sums face normals per vertex, then normalises. Triangles that share a vertex, even across
// submeshes, are smoothed together; a hard edge needs duplicated vertices. An incomplete triple at
// the end is ignored: of 7 indices, the last is not read.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    for (const auto& indices : subMeshes)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // Skips the whole triangle if one index is out of range, which would read and write
            // past the arrays.
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
                continue;
            // The unnormalised cross product weights each face by its area.
            const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // A vertex with no triangle, or only ones without area, has a zero sum; it gets +y instead
        // of a division by zero.
        n = len > 0 ? n / len : Vector3(0, 1, 0);
    }
    MarkModified();
}

// Does not mark the mesh modified; Finish does that itself after calling this.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starts inside out, so the first vertex sets both corners.
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds.center = (lo + hi) * 0.5f;
    bounds.extents = (hi - lo) * 0.5f;
}

// Normals are required, one per vertex, while uvs and colours may be left empty. The builders rely
// on this, as they add no colours.
bool Mesh::IsValid() const {
    const std::size_t n = vertices.size();
    if (normals.size() != n || (!uvs.empty() && uvs.size() != n) || (!colors.empty() && colors.size() != n))
        return false;
    for (const auto& s : subMeshes) {
        if (s.size() % 3 != 0)
            return false;
        for (std::uint32_t i : s)
            if (i >= n)
                return false;
    }
    return true;
}

namespace Primitives {
namespace {

std::uint32_t AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Adds the triangle wound towards `front`, whatever order the corners come in.
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& front) {
    // The corners must already be added and submesh 0 must exist. A cross product facing away from
    // `front` means the order is reversed, and swapping two corners turns it round.
    const Vector3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (glm::dot(n, front) < 0)
        std::swap(b, c);
    auto& idx = m.subMeshes[0];
    idx.push_back(a);
    idx.push_back(b);
    idx.push_back(c);
}

// Leaves the normals alone: the builders supply exact ones.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    m->RecalculateBounds();
    m->MarkModified();
    return m;
}

} // namespace

std::shared_ptr<Mesh> Cube(const Vector3& size) {
    auto m = std::make_shared<Mesh>("Cube");
    m->subMeshes.resize(1);
    const Vector3 h = size * 0.5f;
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets four vertices of its own, 24 in all, so that its normal stays flat.
    for (const Vector3& n : axes) {
        // The cross product with +y would be zero for the top and bottom faces, hence the fixed x
        // axis there. For n = (0, 0, 1), u is (1, 0, 0) and v is (0, 1, 0).
        const Vector3 u =
            std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : glm::normalize(glm::cross(Vector3(0, 1, 0), n));
        const Vector3 v = glm::cross(n, u);
        // Multiplying by component picks out the half size along each axis: for size (2, 4, 6) and
        // n = (1, 0, 0), c is (1, 0, 0), hu is (0, 0, -3) and hv is (0, 2, 0).
        const Vector3 c = n * h;
        const Vector3 hu = u * h, hv = v * h;
        const std::uint32_t a = AddVertex(*m, c - hu - hv, n, {0, 0});
        const std::uint32_t b = AddVertex(*m, c + hu - hv, n, {1, 0});
        const std::uint32_t d = AddVertex(*m, c + hu + hv, n, {1, 1});
        const std::uint32_t e = AddVertex(*m, c - hu + hv, n, {0, 1});
        AddTriangle(*m, a, b, d, n);
        AddTriangle(*m, a, d, e, n);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>("Sphere");
    m->subMeshes.resize(1);
    // Fewer than 3 segments or 2 rings would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    for (int i = 0; i <= rings; ++i) {
        const float phi = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
        // Runs one past the last segment: the seam column repeats the first position but needs u =
        // 1 where the first has u = 0.
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            AddVertex(*m, n * radius, n,
                      {static_cast<float>(j) / static_cast<float>(segments),
                       1.0f - static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    // A row holds segments + 1 vertices; with 4 segments, at(1, 2) is 7.
    const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            // The sphere is centred on the origin, so the sum of the corners points outwards.
            const Vector3 front = m->vertices[a] + m->vertices[b] + m->vertices[c] + m->vertices[d];
            // In the first row a and b meet at the pole, and in the last row c and d do, so one
            // triangle of each quad there has no area and is left out. 4 segments and 2 rings give
            // 8 triangles.
            if (i != 0)
                AddTriangle(*m, a, b, c, front);
            if (i != rings - 1)
                AddTriangle(*m, a, c, d, front);
        }
    return Finish(m);
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("Cylinder");
    m->subMeshes.resize(1);
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    for (int j = 0; j <= segments; ++j) {
        const float theta = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        const Vector3 n(std::sin(theta), 0, std::cos(theta));
        const float u = static_cast<float>(j) / static_cast<float>(segments);
        AddVertex(*m, n * radius + Vector3(0, -h, 0), n, {u, 0});
        AddVertex(*m, n * radius + Vector3(0, h, 0), n, {u, 1});
    }
    for (int j = 0; j < segments; ++j) {
        // Column j has its bottom vertex at 2j and its top one at 2j + 1, so the next column is 2
        // further on.
        const auto b0 = static_cast<std::uint32_t>(2 * j), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        const Vector3 front = m->normals[b0] + m->normals[b1];
        AddTriangle(*m, b0, b1, t1, front);
        AddTriangle(*m, b0, t1, t0, front);
    }
    // The caps repeat the rim with vertical normals; sharing the side's vertices would round off
    // the edge's shading.
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 n(0, side, 0);
        const std::uint32_t centre = AddVertex(*m, {0, side * h, 0}, n, {0.5f, 0.5f});
        // Taken after the centre is added, so it is the index of the first rim vertex, from which
        // the fan counts.
        const std::uint32_t first = static_cast<std::uint32_t>(m->vertices.size());
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 d(std::sin(theta), 0, std::cos(theta));
            AddVertex(*m, d * radius + Vector3(0, side * h, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int j = 0; j < segments; ++j)
            AddTriangle(*m, centre, first + static_cast<std::uint32_t>(j),
                        first + static_cast<std::uint32_t>(j) + 1, n);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Plane(float width, float depth) {
    auto m = std::make_shared<Mesh>("Plane");
    m->subMeshes.resize(1);
    const float w = width * 0.5f, d = depth * 0.5f;
    const Vector3 up(0, 1, 0);
    const std::uint32_t a = AddVertex(*m, {-w, 0, -d}, up, {0, 0});
    const std::uint32_t b = AddVertex(*m, {w, 0, -d}, up, {1, 0});
    const std::uint32_t c = AddVertex(*m, {w, 0, d}, up, {1, 1});
    const std::uint32_t e = AddVertex(*m, {-w, 0, d}, up, {0, 1});
    // Both triangles share the diagonal a-c and face +y.
    AddTriangle(*m, a, b, c, up);
    AddTriangle(*m, a, c, e, up);
    return Finish(m);
}

} // namespace Primitives

} // namespace engine
