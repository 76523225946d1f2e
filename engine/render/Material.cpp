#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string_view name_, const Color& color_) : name(name_), color(color_) {}

std::shared_ptr<Material> Material::Create(std::string_view name, const Color& color) {
    return std::make_shared<Material>(name, color);
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(name, color);
    if (copy->name.find(" (Instance)") == std::string::npos)
        copy->name += " (Instance)";
    copy->emission = emission;
    copy->metallic = metallic;
    copy->glow = glow;
    copy->blend = blend;
    copy->texture = texture;
    return copy;
}

} // namespace engine
