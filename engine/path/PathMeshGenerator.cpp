/*
 * Sweeps a rectangular cross-section along the sampled path and writes the result into one mesh on
 * a child object. TriggerUpdate first makes sure there is a path, has MakeHolder create the child,
 * mesh and components if a reference to them is empty, and then calls Build. Build rewrites the
 * vertices every time but leaves the indices alone while they still fit the segment count.
 */
#include "engine/path/PathMeshGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/path/PathCreator.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <limits>

namespace engine {

namespace {
// Per cross-section: top left/right, underside left/right, right side top/bottom, left side
// top/bottom. Faces need their own vertices for their own normals.
constexpr std::uint32_t kPerRing = 8;
// Offsets within one cross-section, shared by Build and BuildTriangles: BotL of cross-section 2 is
// vertex 2 * 8 + 2 = 18.
enum : std::uint32_t { TopL, TopR, BotL, BotR, RightTop, RightBot, LeftTop, LeftBot };
} // namespace

MeshRenderer* PathMeshGenerator::meshRenderer() const {
    return renderer_.Get();
}
MeshFilter* PathMeshGenerator::meshFilter() const {
    return filter_.Get();
}
GameObject* PathMeshGenerator::meshHolder() const {
    return holder_.Get();
}
const Mesh* PathMeshGenerator::mesh() const {
    return mesh_.get();
}

void PathMeshGenerator::MakeHolder() {
    GameObject* holder = GameObject::Create("Mesh Holder", transform());
    holder_ = holder;
    mesh_ = std::make_shared<Mesh>("Path Mesh");
    filter_ = holder->AddComponent<MeshFilter>();
    filter_->SetMesh(mesh_);
    auto top = topMaterial ? topMaterial : Material::Create("Top", Color::white());
    auto under = undersideMaterial ? undersideMaterial : Material::Create("Underside", Color::white());
    // One slot per sub-mesh, in sub-mesh order. The material fields are read only while the holder
    // is made, so assigning them later does not reach an existing renderer.
    renderer_ = holder->AddComponent<MeshRenderer>(std::vector{top, under, under});
}

bool PathMeshGenerator::TriggerUpdate() {
    auto* creator = GetComponent<PathCreator>();
    if (!creator || !creator->hasPath())
        return false;
    if (!holder_ || !filter_ || !renderer_)
        MakeHolder();
    Build(*creator);
    return true;
}

void PathMeshGenerator::Build(PathCreator& creator) {
    const VertexPath& path = creator.path();
    const std::uint32_t samples = static_cast<std::uint32_t>(path.count());
    // A closed band repeats its first cross-section at the end so the texture runs on
    // unbroken over the seam.
    const std::uint32_t rings = path.closed ? samples + 1 : samples;
    // Cannot wrap below zero: TriggerUpdate has checked that there is a segment, which gives at
    // least two samples. A closed path of 24 samples has 25 cross-sections, 24 segments and 200
    // vertices.
    const std::uint32_t segments = rings - 1;
    Mesh& m = *mesh_;
    m.vertices.resize(rings * kPerRing);
    m.normals.resize(rings * kPerRing);
    m.uvs.resize(rings * kPerRing);
    m.colors.clear();

    const float half = width * 0.5f;
    // Starts inside out, so that the first corner replaces both limits.
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (std::uint32_t k = 0; k < rings; ++k) {
        const std::uint32_t i = k % samples;
        const Vector3 p = path.points[i];
        const Vector3 up = path.normals[i];
        // For a path along +z with up +y this is +x, so a width of 0.4 puts the edges at x = -0.2
        // and 0.2.
        const Vector3 right = glm::normalize(glm::cross(up, path.tangents[i]));
        // The repeated cross-section takes its position from sample 0 but its v from the full
        // length; with v back at 0 the whole texture run would be squeezed backwards into the last
        // segment.
        const float v = (k == samples ? path.length : path.distances[i]) * textureTiling;
        const Vector3 l = p - right * half, r = p + right * half, down = up * thickness;
        const std::uint32_t b = k * kPerRing;
        const auto put = [&](std::uint32_t slot, const Vector3& pos, const Vector3& n, float u) {
            m.vertices[b + slot] = pos;
            m.normals[b + slot] = n;
            m.uvs[b + slot] = Vector2(u, v);
        };
        put(TopL, l, up, 0);
        put(TopR, r, up, 1);
        put(BotL, l - down, -up, 0);
        put(BotR, r - down, -up, 1);
        put(RightTop, r, right, 0);
        put(RightBot, r - down, right, 1);
        put(LeftTop, l, -right, 0);
        put(LeftBot, l - down, -right, 1);
        for (const Vector3& corner : {l, r, l - down, r - down}) {
            lo = glm::min(lo, corner);
            hi = glm::max(hi, corner);
        }
    }
    m.bounds.center = (lo + hi) * 0.5f;
    m.bounds.extents = (hi - lo) * 0.5f;
    // indexedSegments_ keeps its value when MakeHolder swaps in a new mesh, so the mesh's own
    // sub-meshes are checked as well.
    if (indexedSegments_ != segments || m.subMeshes.size() != 3 || m.subMeshes[0].size() != segments * 6)
        BuildTriangles(m, segments);
    m.MarkModified();
}

void PathMeshGenerator::BuildTriangles(Mesh& m, std::uint32_t segments) {
    m.subMeshes.resize(3);
    m.subMeshes[0].resize(segments * 6);
    m.subMeshes[1].resize(segments * 6);
    m.subMeshes[2].resize(segments * 12);
    // Each quad (a, b) at this cross-section to (c, d) at the next, wound towards its normal.
    const auto quad = [](std::vector<std::uint32_t>& out, std::size_t at, std::uint32_t a0, std::uint32_t b0,
                         std::uint32_t a1, std::uint32_t b1) {
        // Both triangles share the edge b0 to a1 and turn the same way. On the top face a is left,
        // b is right and a1 lies ahead, so (a1 - a0) x (b0 - a0) points up.
        out[at] = a0;
        out[at + 1] = a1;
        out[at + 2] = b0;
        out[at + 3] = b0;
        out[at + 4] = a1;
        out[at + 5] = b1;
    };
    for (std::uint32_t s = 0; s < segments; ++s) {
        // No wrap to cross-section 0 is needed, since a closed band already ends in a copy of it.
        const std::uint32_t c = s * kPerRing, n = (s + 1) * kPerRing;
        quad(m.subMeshes[0], s * 6, c + TopL, c + TopR, n + TopL, n + TopR);
        // Right comes before left here, the reverse of the top face, which turns the winding round
        // to face down. The left side likewise starts from its bottom edge, the right side from
        // its top.
        quad(m.subMeshes[1], s * 6, c + BotR, c + BotL, n + BotR, n + BotL);
        quad(m.subMeshes[2], s * 12, c + RightTop, c + RightBot, n + RightTop, n + RightBot);
        // The sides share a sub-mesh with 12 indices per segment: segment 1 has its right side at
        // 12 to 17 and its left side at 18 to 23.
        quad(m.subMeshes[2], s * 12 + 6, c + LeftBot, c + LeftTop, n + LeftBot, n + LeftTop);
    }
    indexedSegments_ = segments;
}

} // namespace engine
