#include "content/builders/ui/Animations.h"

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace content::ui {

namespace {

// The clamp matters to RiseController, which passes negative values until its fade begins and
// needs 0 for them. Inside the range, 0.25 gives about 0.16 and 0.5 gives 0.5.
float SmoothStep(float t) {
    t = engine::Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

engine::Transform* Child(engine::Transform& root, int index) {
    return index < root.childCount() ? root.GetChild(index) : nullptr;
}

} // namespace

std::shared_ptr<const engine::AnimatorController> BounceController(float length, float scale) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle", 1.0f, true);
    controller
        ->AddState("Bounce", length, false,
                   [scale](engine::Transform& root, float t) {
                       // A quick swell and a small overshoot back, ending exactly at rest.
                       const float s =
                           t >= 1.0f ? 0.0f : std::sin(t * engine::Mathf::PI) * (1.0f - 0.35f * t);
                       // With scale 0.2, t = 0.5 gives s = 0.825 and k = 1.165. The damping factor
                       // brings the peak a little before the middle.
                       const float k = 1.0f + scale * s;
                       root.SetLocalScale({k, k, 1.0f});
                   })
        .trigger = "Bounce";
    return controller;
}

std::shared_ptr<const engine::AnimatorController> RiseController(const FloatingLabelContent& label) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Rise", label.length, false, [look = label](engine::Transform& root, float t) {
        // The chip hangs under the label's slot (the place it was given among the others).
        engine::Transform* slot = Child(root, 0);
        engine::Transform* body = slot ? Child(*slot, 0) : nullptr;
        if (!body)
            return;
        const float u = engine::Mathf::Clamp01(t);
        // The climb, and a fade over the last part of the way.
        const float climb = engine::Eases::Evaluate(look.climb, u);
        body->SetLocalPosition({0.0f, -(look.start + look.rise * climb), 0.0f});
        const float fadeFrom = look.fadeFrom;
        const float alpha = fadeFrom < 1.0f ? 1.0f - SmoothStep((u - fadeFrom) / (1.0f - fadeFrom)) : 1.0f;
        const float pop = u < 0.12f ? 0.6f + 0.4f * SmoothStep(u / 0.12f) : 1.0f;
        body->SetLocalScale({pop, pop, 1.0f});
        const engine::Color chip = look.chip, ink = look.color;
        if (auto* image = body->gameObject()->GetComponent<engine::Image>())
            image->color = {chip.r, chip.g, chip.b, chip.a * alpha};
        if (engine::Transform* value = Child(*body, 0))
            if (auto* text = value->gameObject()->GetComponent<engine::Text>())
                text->color = {ink.r, ink.g, ink.b, ink.a * alpha};
    });
    return controller;
}

std::shared_ptr<const engine::AnimatorController>
RippleController(const InterfaceContent::TapRipple& ripple) {
    auto controller = std::make_shared<engine::AnimatorController>();
    const InterfaceContent::TapRipple r = ripple;
    controller->AddState("Ripple", r.length, false, [r](engine::Transform& root, float t) {
        const float u = engine::Mathf::Clamp01(t);
        const float grow = r.grow.x + (r.grow.y - r.grow.x) * (1.0f - (1.0f - u) * (1.0f - u));
        const float fade = 1.0f - u;
        const auto tint = [&](engine::Transform* object, float opacity) {
            if (auto* image = object->gameObject()->GetComponent<engine::Image>())
                image->color = {r.color.r, r.color.g, r.color.b, r.color.a * opacity};
        };
        if (engine::Transform* disc = Child(root, 0)) {
            disc->SetLocalScale({grow, grow, 1.0f});
            tint(disc, r.discOpacity * fade);
        }
        if (engine::Transform* ring = Child(root, 1)) {
            ring->SetLocalScale({grow, grow, 1.0f});
            for (int i = 0; i < ring->childCount(); ++i)
                tint(ring->GetChild(i), fade * fade);
        }
    });
    return controller;
}

std::shared_ptr<const engine::AnimatorController> BobController(int child, engine::Vector2 direction,
                                                                float distance, float length) {
    auto controller = std::make_shared<engine::AnimatorController>();
    struct Rest {
        bool known = false;
        engine::Vector3 position{0, 0, 0};
    };
    auto rest = std::make_shared<Rest>();
    controller->AddState("Bob", length, true,
                         [child, direction, distance, rest](engine::Transform& root, float t) {
                             engine::Transform* target = Child(root, child);
                             if (!target)
                                 return;
                             // Taken once, at the first pose. Reading it again later would add
                             // each offset to the one before, and the child would drift away.
                             if (!rest->known) {
                                 rest->position = target->localPosition();
                                 rest->known = true;
                             }
                             // One trip out and back for each loop: 0 at the start, the full
                             // distance at t = 0.5 and 0 again at the end, so the loop has no
                             // jump.
                             const float s = std::fabs(std::sin(t * engine::Mathf::PI)) * distance;
                             target->SetLocalPosition(
                                 rest->position + engine::Vector3(direction.x * s, direction.y * s, 0.0f));
                         });
    return controller;
}

} // namespace content::ui
