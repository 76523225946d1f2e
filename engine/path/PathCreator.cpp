/*
 * Resamples lazily: path() rebuilds only when version_ or samplesPerSegment differs from the last
 * build, and the differing initial versions force the first one.
 */
#include "engine/path/PathCreator.h"

namespace engine {

void PathCreator::SetBezierPath(const BezierPath& path) {
    bezierPath_ = path;
    ++version_;
}

const VertexPath& PathCreator::path() {
    if (sampledVersion_ != version_ || sampledPer_ != samplesPerSegment) {
        sampled_.Build(bezierPath_, samplesPerSegment);
        sampledVersion_ = version_;
        sampledPer_ = samplesPerSegment;
    }
    return sampled_;
}

} // namespace engine
