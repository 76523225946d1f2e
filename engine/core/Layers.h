#pragma once
// Named layers (0..31) for objects and physics. The usual built-in names are defined; the
// game defines its own at start-up.
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // -1 for a name that is not defined.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Defines (or renames) a layer; returns false for an index outside 0..31.
    static bool Define(int layer, std::string_view name);
    static void ResetToDefaults();
};

} // namespace engine
