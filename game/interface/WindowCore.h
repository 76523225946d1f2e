#pragma once
// The base of every window: showing a window activates its object, hiding deactivates it.
#include "engine/core/Component.h"

class WindowCore : public engine::Component {
public:
    virtual void Show();
    virtual void Hide();
};
