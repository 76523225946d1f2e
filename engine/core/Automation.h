#pragma once
// What the automation interface asks of the running game, without the engine knowing the
// game: named fields of the state dump (registered by whoever owns the state) and a way to
// find a UI object's centre on screen (registered by the UI layer).
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Automation {
public:
    using Field = std::function<nlohmann::ordered_json()>;
    // Adds (or replaces) a top-level field of `dump`. Fields keep their registration order; a
    // field whose value is discarded (nlohmann's value_t::discarded) is left out of that dump.
    static void SetDumpField(std::string name, Field field);
    static void RemoveDumpField(std::string_view name);
    // frame, time and scene, then every registered field.
    static nlohmann::ordered_json Dump();

    // Screen centre, in pixels from the top left, of the first active UI object with this name.
    using UiLocator = std::function<std::optional<Vector2>(std::string_view name)>;
    static void SetUiLocator(UiLocator locator);
    static bool HasUiLocator();
    static std::optional<Vector2> LocateUi(std::string_view name);
};

} // namespace engine
