#pragma once
// BezierPath: a smooth path through a list of anchor points, one cubic Bezier segment between
// neighbours (and from the last back to the first when closed). The control points are set
// automatically: each anchor's handles lie along the line from its previous to its next
// neighbour, a third of the way to each, which keeps the path smooth through every anchor and
// makes anchors spread evenly on a circle trace that circle closely.
#include "engine/core/Math.h"

#include <array>
#include <span>
#include <vector>

namespace engine {

// Where the path lives: in full 3D, or flattened onto the XY or XZ plane.
enum class PathSpace { XYZ, XY, XZ };

class BezierPath {
public:
    BezierPath() = default;
    BezierPath(std::span<const Vector3> anchors, bool closed = false, PathSpace space = PathSpace::XYZ);

    // Replaces the anchors, reusing this path's storage.
    void SetAnchors(std::span<const Vector3> anchors, bool closed, PathSpace space);

    bool isClosed() const { return closed_; }
    PathSpace space() const { return space_; }
    int NumAnchors() const { return static_cast<int>(anchors_.size()); }
    // 0 for fewer than two anchors: such a path has nothing to follow.
    int NumSegments() const;
    Vector3 GetAnchor(int index) const { return anchors_.at(static_cast<std::size_t>(index)); }
    // The segment's start anchor, its two control points and its end anchor.
    std::array<Vector3, 4> GetPointsInSegment(int segment) const;
    Vector3 Evaluate(int segment, float t) const;
    Vector3 Derivative(int segment, float t) const;

    friend bool operator==(const BezierPath&, const BezierPath&) = default;

private:
    void PlaceControls();
    std::vector<Vector3> anchors_;
    std::vector<Vector3> controls_; // two per segment: leaving its start, arriving at its end
    bool closed_ = false;
    PathSpace space_ = PathSpace::XYZ;
};

} // namespace engine
