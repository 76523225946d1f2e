#pragma once
// Graphic: something the interface draws in its RectTransform's rect: an Image or a Text. A
// graphic with raycastTarget set takes pointer hits (EventSystem::RaycastAll), also when it is
// fully transparent. Graphics list themselves for the layout pass while live, so the enable
// and disable steps are theirs.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class RectTransform;
class Selectable;

class Graphic : public Component {
public:
    enum class Kind { Image, Text };

    Color color = Color::white();
    bool raycastTarget = true;

    // nullptr when the object was made with a plain Transform (it then has an empty rect).
    RectTransform* rectTransform() const;
    // The colour drawn: color, tinted by the state of the control that targets this graphic.
    Color drawColor() const;
    Kind kind() const { return kind_; }

    void OnEnable() final;
    void OnDisable() final;

    // Live graphics on objects with a plain Transform (template roots); they draw in an empty rect.
    static const std::vector<Graphic*>& OnPlainTransforms();

protected:
    explicit Graphic(Kind kind) : kind_(kind) {}

private:
    friend class Selectable;
    Ref<Selectable> tintedBy_;
    Kind kind_;
};

} // namespace engine
