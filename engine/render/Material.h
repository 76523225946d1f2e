#pragma once
// Material: how a surface looks to the renderer, as plain data. Templates share one material
// between many renderers; a renderer that needs its own colour asks for an instance
// (MeshRenderer::material()), so tinting one part never tints its siblings. A material is an
// engine Object so that tweens and other holders can tell when it is gone.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class BlendMode { Opaque, Transparent, Additive };

class Material : public Object {
public:
    explicit Material(std::string_view name = "Material", const Color& color = Color::white());

    static std::shared_ptr<Material> Create(std::string_view name, const Color& color = Color::white());
    // A copy with its own identity; the copy's name gets " (Instance)" like every instance.
    std::shared_ptr<Material> Clone() const;

    std::string name;
    Color color = Color::white();
    // Added on top of the lit colour (glow); black for none.
    Color emission = Color::black();
    // The finish: 0 a matte surface, 1 polished metal that mirrors the sky and the ground and
    // catches the light in a bright highlight.
    float metallic = 0.0f;
    // A glow of the surface's own colour: this share of the colour is given off on top of the
    // lit colour, so that it follows every tint (0: none, 1: as much again).
    float glow = 0.0f;
    BlendMode blend = BlendMode::Opaque;
    // A sprite or texture name the renderer knows; empty for a plain colour.
    std::string texture;
};

} // namespace engine
