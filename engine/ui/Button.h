#pragma once
// Button: raises onClick for a press and release on it while it is interactable throughout.
#include "engine/core/Action.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Action<> onClick;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnDisable() override;

private:
    bool armed_ = false; // the current press began while interactable
};

} // namespace engine
