#pragma once
// The interface's authored animations, as animator controllers shared by the objects that
// play them.
#include "content/builders/ui/InterfaceContent.h"

#include <memory>

namespace engine {
struct AnimatorController;
}

namespace content::ui {

// "Idle", and the one-shot "Bounce" (trigger "Bounce"): the object swells by `scale` of its
// size and settles back over `length` seconds.
std::shared_ptr<const engine::AnimatorController> BounceController(float length, float scale);
// "Rise", played once: the label's first child climbs `rise` units and fades out from
// `fadeFrom` of the way, over `length` seconds. Its normalized time passes 1 at the end.
std::shared_ptr<const engine::AnimatorController> RiseController(const FloatingLabelContent& label);
// "Ripple", played once: the object's first child (a disc) and second (a ring of dots) grow and
// fade out, as InterfaceContent::TapRipple says.
std::shared_ptr<const engine::AnimatorController> RippleController(const InterfaceContent::TapRipple& ripple);
// "Bob", looping: the object's child `child` moves `distance` units along `direction` and back.
std::shared_ptr<const engine::AnimatorController> BobController(int child, engine::Vector2 direction,
                                                                float distance, float length);

} // namespace content::ui
