#pragma once
// The component at the root of every level template: the level's sculpture and background.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
}
class SculptureCore;

class Level : public engine::Component {
public:
    // Set by the template: the level's background, drawn behind the sculpture by the main
    // camera in the level's colour.
    engine::Ref<engine::Canvas> _backGroundCanvas;
    engine::Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The level's sculpture: the first one below the root, inactive ones included.
    engine::Ref<SculptureCore> Sculpture;

    void Awake() override;
    // The orbit camera turns around this level.
    void Start() override;
};
