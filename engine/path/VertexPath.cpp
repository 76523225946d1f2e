/*
 * Evaluates each segment in turn at even steps of t and fills parallel arrays in which one index
 * means one sample. The samples must be visited in order, because an up vector may fall back on
 * the one before it and each distance adds to the previous one.
 */
#include "engine/path/VertexPath.h"

#include <algorithm>

namespace engine {

void VertexPath::Build(const BezierPath& path, int samplesPerSegment) {
    const int segments = path.NumSegments();
    const int per = std::max(1, samplesPerSegment);
    closed = path.isClosed();
    // Three segments at 8 per segment give 25 points when open and 24 when closed.
    const int n = segments == 0 ? 0 : segments * per + (closed ? 0 : 1);
    const auto size = static_cast<std::size_t>(n);
    points.resize(size);
    tangents.resize(size);
    normals.resize(size);
    distances.resize(size);
    length = 0;
    if (n == 0)
        return;
    const Vector3 worldUp = path.space() == PathSpace::XY ? Vector3(0, 0, -1) : Vector3(0, 1, 0);
    Vector3 lastUp = worldUp;
    const float step = 1.0f / static_cast<float>(per);
    for (int segment = 0; segment < segments; ++segment) {
        const auto p = path.GetPointsInSegment(segment);
        // A segment's end is the next one's start, so it is left out, except at the end of an open
        // path, where t = 1 is sampled too.
        const int count = segment == segments - 1 && !closed ? per + 1 : per;
        for (int j = 0; j < count; ++j) {
            const auto k = static_cast<std::size_t>(segment * per + j);
            const float t = static_cast<float>(j) * step, u = 1.0f - t;
            points[k] =
                u * u * u * p[0] + 3.0f * u * u * t * p[1] + 3.0f * u * t * t * p[2] + t * t * t * p[3];
            Vector3 d =
                3.0f * u * u * (p[1] - p[0]) + 6.0f * u * t * (p[2] - p[1]) + 3.0f * t * t * (p[3] - p[2]);
            float dl = glm::length(d);
            if (dl < 1e-12f) {
                // The derivative vanishes at an end whose handle lies on its anchor; the direction
                // from start to end anchor stands in, and +z if those coincide as well.
                d = p[3] - p[0];
                dl = glm::length(d);
            }
            tangents[k] = dl > 0 ? d / dl : Vector3(0, 0, 1);
            // Up is the plane's up with the along-path part taken out; where the path runs
            // straight along it, the previous sample's up carries on.
            Vector3 up = worldUp - tangents[k] * glm::dot(worldUp, tangents[k]);
            const float ul = glm::length(up);
            up = ul > 1e-4f ? up / ul : lastUp;
            normals[k] = up;
            lastUp = up;
            // Measured along straight lines between samples, so a curve comes out slightly short,
            // less so with more samples.
            distances[k] = k == 0 ? 0.0f : distances[k - 1] + glm::length(points[k] - points[k - 1]);
        }
    }
    // The closing stretch back to the first point belongs to no sample's distance.
    length = distances[size - 1] + (closed ? glm::length(points[0] - points[size - 1]) : 0.0f);
}

} // namespace engine
