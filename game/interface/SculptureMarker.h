#pragma once
// Keeps an interface object over the current sculpture's centre as the camera sees it, so
// that a hint pointing at the sculpture stays on it wherever the level puts it.
#include "engine/core/Component.h"

class SculptureMarker : public engine::Component {
public:
    void LateUpdate() override;
};
