#pragma once
// Canvas: the root of a screen-space interface. Its hierarchy is drawn over the 3D view, later
// siblings over earlier ones; canvases draw in increasing sortingOrder (then creation order).
//
// Scaling: the interface is authored at referenceResolution and scaled to the screen by
// 2^lerp(log2(screen width / reference width), log2(screen height / reference height), match),
// so match 0 keeps the authored width across the screen, 1 the height. The canvas's rect is the
// screen in canvas units (screen size / scale factor), its top-left corner at the origin.
//
// A Canvas below another Canvas is an ordinary part of the outer one's hierarchy. Drawing and
// raycasts ignore where a root canvas's parents are; keep them at the origin, unrotated and
// unscaled, for world positions inside it to be screen pixels.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine {

class Canvas : public Component {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    int sortingOrder = 0;

    float scaleFactor() const;
    Rect rect() const;
    bool isRootCanvas() const;

    // Places the canvas object over the screen (scale, origin, size). The layout pass does
    // this every time; call it after changing the screen or the settings above to have world
    // positions right at once.
    void ApplyScreen();

    // Lays out every canvas now (normally once per frame, when first needed).
    static void ForceUpdateCanvases();
    // Live root canvases in drawing order (valid until the next call).
    static const std::vector<Canvas*>& RootCanvases();

    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;
};

} // namespace engine
