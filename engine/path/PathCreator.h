#pragma once
// PathCreator: holds an object's path, in the object's local space, and its sampled form.
#include "engine/core/Component.h"
#include "engine/path/BezierPath.h"
#include "engine/path/VertexPath.h"

#include <cstdint>

namespace engine {

class PathCreator : public Component {
public:
    // Sampling of the path: points per Bezier segment. The count depends on this and on the
    // number of anchors only, never on the path's size.
    int samplesPerSegment = 8;

    const BezierPath& bezierPath() const { return bezierPath_; }
    // Copies the path in, reusing this component's storage.
    void SetBezierPath(const BezierPath& path);
    // The sampled path, resampled when the path or the sampling changed.
    const VertexPath& path();
    bool hasPath() const { return bezierPath_.NumSegments() > 0; }
    // Bumped by every SetBezierPath.
    std::uint64_t version() const { return version_; }

private:
    BezierPath bezierPath_;
    VertexPath sampled_;
    std::uint64_t version_ = 1;
    std::uint64_t sampledVersion_ = 0;
    int sampledPer_ = 0;
};

} // namespace engine
