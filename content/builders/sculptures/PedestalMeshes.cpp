/*
 * Builds pedestal meshes from outlines of radius and height points. DrumProfile and TorusProfile
 * produce such outlines, Lathe sweeps one around the vertical axis into triangles with normals,
 * and Placed merges transformed copies of a finished mesh into one. The order of the points
 * matters throughout: Lathe derives the outward side from the direction of travel, so both profile
 * functions run from the underside outwards and up.
 */
#include "content/builders/sculptures/PedestalMeshes.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace content::sculptures {

namespace {

using engine::Vector2;
using engine::Vector3;

// The fallback covers vectors too short to have a direction, where dividing would give NaN or
// noise.
Vector2 SafeNormalize(Vector2 v, Vector2 fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

// Adds the triangle facing `front`; a triangle with no area (at the axis) is left out.
void AddFacing(engine::Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& front) {
    // The cross product shows which way the winding faces; if that is against front, swapping two
    // corners turns the triangle over. Its squared length is compared with 1e-14, so a length
    // below 1e-7 counts as no area.
    const Vector3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (glm::dot(n, n) < 1e-14f)
        return;
    if (glm::dot(n, front) < 0)
        std::swap(b, c);
    auto& indices = m.subMeshes[0];
    indices.insert(indices.end(), {a, b, c});
}

} // namespace

std::shared_ptr<engine::Mesh> Lathe(const std::vector<Vector2>& profile, int segments, float creaseDegrees) {
    auto m = std::make_shared<engine::Mesh>("Lathe");
    m->subMeshes.resize(1);
    // Fewer than three steps around the axis would enclose no volume.
    segments = std::max(segments, 3);
    const std::size_t n = profile.size();
    if (n < 2)
        return m;
    // A profile that comes back to where it started (a torus) is smooth across that point too.
    const bool loop = n > 2 && glm::distance(profile.front(), profile.back()) < 1e-6f;
    const std::size_t spans = n - 1;
    std::vector<Vector2> spanNormal(spans);
    for (std::size_t s = 0; s < spans; ++s) {
        const Vector2 d = profile[s + 1] - profile[s];
        // Turns the direction of travel a quarter clockwise: going up (0, 1) gives (1, 0), away
        // from the axis, and going inwards along the top (-1, 0) gives (0, 1), up. A span without
        // length borrows the normal before it.
        spanNormal[s] = SafeNormalize({d.y, -d.x}, s > 0 ? spanNormal[s - 1] : Vector2(1, 0));
    }
    const float smoothCos = std::cos(creaseDegrees * engine::Mathf::Deg2Rad);
    // The normal of span `s` at one of its ends, shared with the neighbouring span unless the
    // profile turns sharply there.
    const auto normalAt = [&](std::size_t s, bool atEnd) {
        std::ptrdiff_t other = static_cast<std::ptrdiff_t>(s) + (atEnd ? 1 : -1);
        // On a loop the first and last spans are neighbours: with 16 spans, the one before span 0
        // is span 15.
        if (loop)
            other = (other + static_cast<std::ptrdiff_t>(spans)) % static_cast<std::ptrdiff_t>(spans);
        if (other < 0 || other >= static_cast<std::ptrdiff_t>(spans))
            return spanNormal[s];
        const Vector2 neighbour = spanNormal[static_cast<std::size_t>(other)];
        // At the default 40 degrees the limit is about 0.77. The 22.5 degree steps of a 16-step
        // torus score 0.92 and are blended, while the square edge of a sharp drum scores 0 and
        // stays hard.
        if (glm::dot(neighbour, spanNormal[s]) < smoothCos)
            return spanNormal[s];
        return SafeNormalize(neighbour + spanNormal[s], spanNormal[s]);
    };

    for (std::size_t s = 0; s < spans; ++s) {
        const Vector2 p0 = profile[s], p1 = profile[s + 1];
        if (glm::distance(p0, p1) < 1e-6f)
            continue;
        const Vector2 n0 = normalAt(s, false), n1 = normalAt(s, true);
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        // Each span gets vertices of its own, because a sharp edge needs two normals at one point.
        // The column at the start is repeated at the end, so 48 segments make 49 columns of two.
        for (int j = 0; j <= segments; ++j) {
            const float theta =
                2.0f * engine::Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 out(std::sin(theta), 0.0f, std::cos(theta));
            m->vertices.push_back(out * p0.x + Vector3(0, p0.y, 0));
            m->normals.push_back(out * n0.x + Vector3(0, n0.y, 0));
            m->vertices.push_back(out * p1.x + Vector3(0, p1.y, 0));
            m->normals.push_back(out * n1.x + Vector3(0, n1.y, 0));
        }
        for (int j = 0; j < segments; ++j) {
            // Here a and b are the span's first and second points in this column, c and d the same
            // in the next. Where the profile touches the axis two corners coincide, and AddFacing
            // drops the empty half of the quad.
            const std::uint32_t a = base + 2u * static_cast<std::uint32_t>(j), b = a + 1, c = a + 2,
                                d = a + 3;
            const Vector3 front = m->normals[a] + m->normals[b] + m->normals[c] + m->normals[d];
            AddFacing(*m, a, c, d, front);
            AddFacing(*m, a, d, b, front);
        }
    }
    m->RecalculateBounds();
    m->MarkModified();
    return m;
}

std::vector<Vector2> DrumProfile(float radius, float height, float bevel) {
    const float h = height * 0.5f;
    // The rounding can't exceed the radius or half the height: a drum 0.3 high with a bevel of 0.5
    // gets 0.15. Radius and height must not be negative, or the clamp's limits would cross.
    const float b = std::clamp(bevel, 0.0f, std::min(radius, h));
    std::vector<Vector2> profile{{0.0f, -h}};
    if (b <= 0.0f) {
        profile.insert(profile.end(), {{radius, -h}, {radius, h}, {0.0f, h}});
        return profile;
    }
    constexpr int kArcSteps = 4;
    const auto arc = [&](Vector2 centre, float from, float to) {
        for (int k = 0; k <= kArcSteps; ++k) {
            const float a = from + (to - from) * static_cast<float>(k) / kArcSteps;
            profile.push_back(centre + b * Vector2(std::cos(a), std::sin(a)));
        }
    };
    const float quarter = engine::Mathf::PI * 0.5f;
    // The lower arc runs from (radius - b, -h) to (radius, -h + b) and the upper one mirrors it.
    // The straight side is simply the span between them.
    arc({radius - b, -h + b}, -quarter, 0.0f);
    arc({radius - b, h - b}, 0.0f, quarter);
    profile.push_back({0.0f, h});
    return profile;
}

std::vector<Vector2> TorusProfile(float radius, float tube, int steps) {
    steps = std::max(steps, 3);
    std::vector<Vector2> profile;
    for (int k = 0; k <= steps; ++k) {
        // The remainder makes the last point repeat the first exactly, which is how Lathe
        // recognises a closed loop.
        const float a = -engine::Mathf::PI * 0.5f +
                        2.0f * engine::Mathf::PI * static_cast<float>(k % steps) / static_cast<float>(steps);
        profile.push_back({radius + tube * std::cos(a), tube * std::sin(a)});
    }
    return profile;
}

std::shared_ptr<engine::Mesh> Placed(const engine::Mesh& mesh,
                                     const std::vector<engine::Matrix4x4>& transforms) {
    auto m = std::make_shared<engine::Mesh>(mesh.name);
    m->subMeshes.resize(1);
    const std::vector<std::uint32_t> none;
    const std::vector<std::uint32_t>& source = mesh.subMeshes.empty() ? none : mesh.subMeshes.front();
    for (const engine::Matrix4x4& t : transforms) {
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        // Normals need the inverse transpose to stay square to an unevenly scaled surface. With a
        // scale of (2, 1, 1), the direction (1, 1, 0) must become (0.5, 1, 0) before normalising.
        // A scale of 0 has no inverse, so transforms must avoid it.
        const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(t)));
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            m->vertices.push_back(Vector3(t * engine::Vector4(mesh.vertices[i], 1.0f)));
            m->normals.push_back(glm::normalize(turn * mesh.normals[i]));
        }
        // Indices are shifted past the copies already added. The winding is kept as it is, so a
        // mirroring transform would turn the faces inside out.
        for (std::uint32_t index : source)
            m->subMeshes[0].push_back(base + index);
    }
    m->RecalculateBounds();
    m->MarkModified();
    return m;
}

} // namespace content::sculptures
