#pragma once
// One level's orbit-camera setting, as authored; angles in degrees.
struct CameraProperties {
    float rotationYAxis = 0.0f;
    float rotationXAxis = 0.0f;
    float rotationXOffset = 0.0f;
    float defaultDistance = 0.0f;
    friend bool operator==(const CameraProperties&, const CameraProperties&) = default;
};
