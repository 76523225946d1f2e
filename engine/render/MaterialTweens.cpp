/*
 * Builds a tween over a material's colour by giving the tween library one accessor that both reads
 * and writes, with r, g, b, a carried as x, y, z, w of a Vector4.
 */
#include "engine/render/MaterialTweens.h"

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"

namespace engine {

Tween MaterialTweens::Color(const Object* owner, Material* material, const engine::Color& end,
                            float duration) {
    // A null material gives a warning and a default Tween, and no tween is created.
    if (!material) {
        Debug::LogWarning("MaterialTweens::Color was given nothing to animate");
        return {};
    }
    // The tween library tests the material's liveness before every access.
    return detail::NewValueTween(
        owner, material,
        [material](bool set, Vector4& v) {
            // `v` is the input when `set` is true and the output otherwise.
            if (set) {
                material->color = engine::Color(v.x, v.y, v.z, v.w);
            } else {
                const engine::Color c = material->color;
                v = Vector4(c.r, c.g, c.b, c.a);
            }
        },
        Vector4(end.r, end.g, end.b, end.a), duration, "MaterialColor");
}

} // namespace engine
