#pragma once
// The component at the root of every level template.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SculptureCore;

class Level : public engine::Component {
public:
    // The level's sculpture: the first one below the root, inactive ones included.
    engine::Ref<SculptureCore> Sculpture;

    void Awake() override;
};
