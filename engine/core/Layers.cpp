/*
 * Maps layer numbers to names through one table, filled with the built-in names on first use and
 * changed by Define. Searching by name goes upward from 0, so the lowest number wins when two
 * layers share a name.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Undefined layers hold empty strings, so without this test an empty name would match the
    // first of them, 3 in the default table.
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name)
            return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? Names()[layer] : std::string();
}

bool Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount)
        return false;
    Names()[layer] = std::string(name);
    return true;
}

void Layers::ResetToDefaults() {
    auto& names = Names();
    for (auto& n : names)
        n.clear();
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

} // namespace engine
