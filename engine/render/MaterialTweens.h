#pragma once
// The material colour tween: all four channels of a material's colour, from wherever it stands
// when the tween starts to `end`. It belongs to `owner` (the component that starts it) and also
// dies with the material; Tweens::Kill(material) finds it. The settings of Tween.h apply.
//
//   MaterialTweens::Color(this, renderer->material(), Color(1, 0.5f, 0, 1), 0.5f).SetEase(Ease::OutQuad);
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Material;
class Object;

class MaterialTweens {
public:
    static Tween Color(const Object* owner, Material* material, const engine::Color& end, float duration);
};

} // namespace engine
