/*
 * Decides whether a mesh encloses solids and which way its triangles face, by welding vertices,
 * pairing edges and then signing volumes. Positions are first rounded onto a grid and given dense
 * ids, and the later stages compare those ids instead of vertex indices. Edges that do not pair up
 * end the test as Open before the volume pass, whose sums mean something only for closed surfaces.
 * The working arrays are members refilled by each call, so one object must not classify on two
 * threads at once.
 */
#include "engine/render/MeshClosure.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint32_t Root(std::vector<std::uint32_t>& parent, std::uint32_t v) {
    // Path halving: each visited entry is pointed at its grandparent, so later searches are
    // shorter.
    while (parent[v] != v)
        v = parent[v] = parent[parent[v]];
    return v;
}
} // namespace

Closure MeshClosure::Classify(const Mesh& mesh) {
    const std::size_t n = mesh.vertices.size();
    // A closed solid needs at least four corners, and IsValid keeps the indices used below inside
    // welded_.
    if (n < 4 || !mesh.IsValid())
        return Closure::Open;

    // Weld by position on a grid of a hundred-thousandth of the largest extent.
    Vector3 lo = mesh.vertices[0], hi = mesh.vertices[0];
    for (const Vector3& v : mesh.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    const Vector3 centre = (lo + hi) * 0.5f;
    const float size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    // Written as a negation so that a NaN size fails too; a zero size would make the cell zero and
    // the divisions below meaningless.
    if (!(size > 0.0f) || !std::isfinite(size))
        return Closure::Open;
    const double cell = static_cast<double>(size) * 1e-5;
    corners_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = mesh.vertices[i] - centre;
        // Relative to the centre, coordinates stay within about 50000 cells either way: with size
        // 2 the cell is 0.00002, and x = 1 rounds to 50000.
        corners_[i] = {std::llround(p.x / cell), std::llround(p.y / cell), std::llround(p.z / cell),
                       static_cast<std::uint32_t>(i)};
    }
    std::sort(corners_.begin(), corners_.end(), [](const Corner& a, const Corner& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    });
    welded_.resize(n);
    std::uint32_t id = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Corner& c = corners_[i];
        if (i > 0) {
            const Corner& p = corners_[i - 1];
            if (c.x != p.x || c.y != p.y || c.z != p.z)
                ++id;
        }
        welded_[c.vertex] = id;
    }

    // Every edge twice, once each way.
    const std::size_t pieces = static_cast<std::size_t>(id) + 1;
    piece_.resize(pieces);
    for (std::uint32_t v = 0; v < pieces; ++v)
        piece_[v] = v;
    edges_.clear();
    for (const auto& indices : mesh.subMeshes)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const std::uint32_t t[3] = {welded_[indices[i]], welded_[indices[i + 1]],
                                        welded_[indices[i + 2]]};
            if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
                continue; // collapsed to a line or a point: covers nothing
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t a = t[k], b = t[(k + 1) % 3];
                // Both directions of an edge share one key: 5 to 2 and 2 to 5 both give low 2 and
                // high 5, with the flag false for the first and true for the second.
                const std::uint64_t low = std::min(a, b), high = std::max(a, b);
                edges_.push_back({low << 32 | high, a < b});
            }
            const std::uint32_t r0 = Root(piece_, t[0]), r1 = Root(piece_, t[1]), r2 = Root(piece_, t[2]);
            piece_[r1] = r0;
            piece_[r2] = r0;
        }
    if (edges_.empty())
        return Closure::Open;
    std::sort(edges_.begin(), edges_.end());
    if (edges_.size() % 2 != 0)
        return Closure::Open;
    for (std::size_t i = 0; i < edges_.size(); i += 2) {
        const bool pair = edges_[i].first == edges_[i + 1].first;
        // false sorts before true, so a well-wound pair arrives as descending, then ascending. An
        // edge used four times, as where two boxes touch along it, is caught by `third`.
        const bool opposite = !edges_[i].second && edges_[i + 1].second;
        const bool third = i + 2 < edges_.size() && edges_[i + 2].first == edges_[i].first;
        if (!pair || !opposite || third)
            return Closure::Open;
    }

    // Each piece's volume by the divergence theorem, all of one sign. A closed surface around
    // next to no volume (a sheet folded onto itself) has no outside to speak of.
    volume_.assign(pieces, 0.0);
    for (const auto& indices : mesh.subMeshes)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const std::uint32_t w = welded_[indices[i]];
            if (w == welded_[indices[i + 1]] || w == welded_[indices[i + 2]] ||
                welded_[indices[i + 1]] == welded_[indices[i + 2]])
                continue;
            const Vector3 a = mesh.vertices[indices[i]] - centre, b = mesh.vertices[indices[i + 1]] - centre,
                          c = mesh.vertices[indices[i + 2]] - centre;
            // The triple product is six times the signed volume of the tetrahedron from the centre
            // to this triangle; parts outside the solid cancel over the whole piece.
            volume_[Root(piece_, w)] += static_cast<double>(glm::dot(a, glm::cross(b, c)));
        }
    const double s = static_cast<double>(size), least = 1e-9 * s * s * s;
    int sign = 0;
    for (std::uint32_t v = 0; v < pieces; ++v) {
        if (piece_[v] != v || volume_[v] == 0.0)
            continue; // not a root, or a vertex no triangle uses
        const double vol = volume_[v];
        const int here = vol > 0 ? 1 : -1;
        if (std::abs(vol) < least || (sign != 0 && here != sign))
            return Closure::Open;
        sign = here;
    }
    if (sign == 0)
        return Closure::Open;
    return sign > 0 ? Closure::Outward : Closure::Inward;
}

} // namespace engine
