#pragma once
// A height profile over one cycle: keys of (time, value) joined by cubic Hermite segments with
// the keys' tangents, held flat before the first key and after the last. An authored curve of
// a sculpture (the base's and the rings' ride); evaluating it allocates nothing.
#include <vector>

class PathCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    PathCurve() = default;
    // Keys in increasing time; equal times make a step.
    explicit PathCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}

    // 0 without keys.
    float Evaluate(float time) const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};
