#pragma once
// Graphic: something the interface draws in its RectTransform's rect: an Image or a Text. A
// graphic with raycastTarget set takes pointer hits (EventSystem::RaycastAll), also when it is
// fully transparent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;
class Selectable;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // nullptr when the object was made with a plain Transform (it then has an empty rect).
    RectTransform* rectTransform() const;
    // The colour drawn: color, tinted by the state of the control that targets this graphic.
    Color drawColor() const;

private:
    friend class Selectable;
    Ref<Selectable> tintedBy_;
};

} // namespace engine
