#pragma once
// VertexPath: a BezierPath sampled into points, each with its direction of travel, its "up"
// (the side a band along the path faces) and its distance from the start. A closed path is
// sampled without repeating its first point; consumers wrap around.
#include "engine/core/Math.h"
#include "engine/path/BezierPath.h"

#include <vector>

namespace engine {

struct VertexPath {
    std::vector<Vector3> points;
    std::vector<Vector3> tangents;
    std::vector<Vector3> normals; // up of the band: +y for 3D and xz paths, -z for xy paths
    std::vector<float> distances;
    float length = 0;
    bool closed = false;

    int count() const { return static_cast<int>(points.size()); }
    // Resamples `path` with `samplesPerSegment` points per segment, reusing this storage: the
    // same path shape at any size gives the same number of points.
    void Build(const BezierPath& path, int samplesPerSegment);
};

} // namespace engine
