#pragma once
// Internal: the interface's part of the frame loop, called by Engine::Tick and Engine::Reset.
#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace engine::detail {

class UiSystem {
public:
    // Frame step 1: a new layout frame, then this frame's pointer events.
    static void ProcessEvents();
    static void Reset();
    // The automation's `click`: screen centre of the first active interface object by name.
    static std::optional<Vector2> Locate(std::string_view name);
};

} // namespace engine::detail
