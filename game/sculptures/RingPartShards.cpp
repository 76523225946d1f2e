/*
 * Scales the pieces' x and z positions and x scale by the ratio of new to current radius.
 */
#include "game/sculptures/RingPartShards.h"

#include "engine/core/Transform.h"

void RingPartShards::Fit(float radius) {
    if (!(authoredRadius > 0.0f) || !(radius > 0.0f))
        return;
    const float ratio = radius / authoredRadius;
    for (const auto& piece : pieces) {
        engine::Transform* t = piece.Get();
        if (!t)
            continue;
        const engine::Vector3 p = t->localPosition();
        t->SetLocalPosition({p.x * ratio, p.y, p.z * ratio});
        const engine::Vector3 s = t->localScale();
        t->SetLocalScale({s.x * ratio, s.y, s.z});
    }
    // Storing the new radius makes repeated fits compose: 1 to 2, then 3, scales by 2, then 1.5.
    authoredRadius = radius;
}
