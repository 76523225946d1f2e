/*
 * Recolours a list of graphics when a control's interactable flag flips. LateUpdate compares that
 * flag with _shown every frame and calls Refresh only on a difference, so steady frames write no
 * colours.
 */
#include "game/interface/ButtonLook.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

void ButtonLook::Add(engine::Graphic* graphic, const engine::Color& normal, const engine::Color& disabled) {
    _parts.push_back({graphic, normal, disabled});
    // -1 matches neither 0 nor 1, so the next LateUpdate paints the new part.
    _shown = -1;
}

void ButtonLook::SetNormal(const engine::Graphic* graphic, const engine::Color& normal) {
    for (Part& p : _parts)
        if (p.graphic.Get() == graphic)
            p.normal = normal;
    _shown = -1;
    Refresh();
}

void ButtonLook::Refresh() {
    const engine::Selectable* control = _control.Get();
    // A missing control counts as usable.
    const bool usable = !control || control->interactable;
    _shown = usable ? 1 : 0;
    for (Part& p : _parts)
        if (engine::Graphic* g = p.graphic.Get())
            g->color = usable ? p.normal : p.disabled;
}

void ButtonLook::OnEnable() {
    Refresh();
}

void ButtonLook::LateUpdate() {
    const engine::Selectable* control = _control.Get();
    const int usable = !control || control->interactable ? 1 : 0;
    if (usable != _shown)
        Refresh();
}
