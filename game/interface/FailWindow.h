#pragma once
// The level-failed window: shown at once; its action restarts the level.
#include "game/interface/WindowCore.h"

class FailWindow : public WindowCore {
public:
    // True from Show until Hide.
    bool Opened() const { return _opened; }

    void Show() override;
    void Hide() override;
    // Reloads the current level and hides the window.
    void Restart();

private:
    bool _opened = false;
};
