/*
 * Evaluates a keyed curve by cubic Hermite interpolation between neighbouring keys and holds the
 * end values outside their range. The keys must be sorted by time for the binary search.
 */
#include "game/sculptures/PathCurve.h"

#include <algorithm>

float PathCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0.0f;
    if (time <= keys_.front().time)
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // The two checks above leave time strictly between the first and last key, so next is neither
    // begin nor end and next - 1 is valid.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f)
        return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Tangents are slopes per unit of time, hence the factor span. Between values 0 and 10 with
    // zero tangents, t = 0.5 weighs both by 0.5 and gives 5.
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent +
           (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * span * b.inTangent;
}
