#pragma once
// One part of a sculpture, spawned by the sculpture from its parts pool.
#include "engine/core/Component.h"

class SculpturePart : public engine::Component {
public:
    // 1 or more once the sculpture has spawned it; indexes the income table.
    int Level = 0;
};
