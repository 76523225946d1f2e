/*
 * Derives two control points per segment from the anchors, so that each segment can be evaluated
 * as a cubic Bezier. SetAnchors flattens the anchors if the space asks for it and then reruns
 * PlaceControls, which keeps controls_ in step with anchors_. Evaluate and Derivative fetch their
 * four points through GetPointsInSegment.
 */
#include "engine/path/BezierPath.h"

namespace engine {

BezierPath::BezierPath(std::span<const Vector3> anchors, bool closed, PathSpace space) {
    SetAnchors(anchors, closed, space);
}

void BezierPath::SetAnchors(std::span<const Vector3> anchors, bool closed, PathSpace space) {
    anchors_.assign(anchors.begin(), anchors.end());
    closed_ = closed;
    space_ = space;
    for (Vector3& a : anchors_) {
        if (space == PathSpace::XY)
            a.z = 0;
        else if (space == PathSpace::XZ)
            a.y = 0;
    }
    PlaceControls();
}

int BezierPath::NumSegments() const {
    const int n = NumAnchors();
    if (n < 2)
        return 0;
    // Four anchors give 3 segments when open and 4 when closed.
    return closed_ ? n : n - 1;
}

void BezierPath::PlaceControls() {
    const int n = NumAnchors();
    const int segments = NumSegments();
    controls_.resize(static_cast<std::size_t>(segments) * 2);
    if (segments == 0)
        return;
    // The remainder of a negative number is negative in C++, so n is added before the second one:
    // -1 becomes n - 1.
    const auto at = [&](int i) { return anchors_[static_cast<std::size_t>((i % n + n) % n)]; };
    for (int i = 0; i < n; ++i) {
        const Vector3 a = at(i);
        const bool hasPrev = closed_ || i > 0;
        const bool hasNext = closed_ || i < n - 1;
        const Vector3 prev = hasPrev ? at(i - 1) : a;
        const Vector3 next = hasNext ? at(i + 1) : a;
        Vector3 dir = next - prev;
        const float len = glm::length(dir);
        // In a closed path of two anchors, previous and next coincide; the zero direction then
        // puts both handles on the anchor instead of dividing by zero.
        dir = len > 0 ? dir / len : Vector3(0);
        // The handle towards each neighbour is a third of the way to it.
        if (hasNext)
            controls_[static_cast<std::size_t>(i) * 2] = a + dir * (glm::length(next - a) / 3.0f);
        if (hasPrev) {
            // The arriving handle belongs to the segment before this anchor: for anchor 0 of a
            // closed path of four that is segment 3, slot 7.
            const int segment = (i - 1 + n) % n;
            controls_[static_cast<std::size_t>(segment) * 2 + 1] = a - dir * (glm::length(a - prev) / 3.0f);
        }
    }
}

std::array<Vector3, 4> BezierPath::GetPointsInSegment(int segment) const {
    const int n = NumAnchors();
    const auto s = static_cast<std::size_t>(segment);
    // The checked at() calls throw for a segment out of range, negative ones included, as they
    // turn into huge indices.
    return {anchors_.at(s), controls_.at(s * 2), controls_.at(s * 2 + 1),
            anchors_.at(static_cast<std::size_t>((segment + 1) % n))};
}

Vector3 BezierPath::Evaluate(int segment, float t) const {
    const auto p = GetPointsInSegment(segment);
    const float u = 1.0f - t;
    return u * u * u * p[0] + 3.0f * u * u * t * p[1] + 3.0f * u * t * t * p[2] + t * t * t * p[3];
}

Vector3 BezierPath::Derivative(int segment, float t) const {
    const auto p = GetPointsInSegment(segment);
    const float u = 1.0f - t;
    return 3.0f * u * u * (p[1] - p[0]) + 6.0f * u * t * (p[2] - p[1]) + 3.0f * t * t * (p[3] - p[2]);
}

} // namespace engine
