#pragma once
// The level-complete window: shown one second after it is asked for; its action moves on to
// the next level.
#include "game/interface/WindowCore.h"

class CompleteWindow : public WindowCore {
public:
    // True from the start of the delayed show until Hide.
    bool Opened() const { return _opened; }

    void Show() override;
    void Hide() override;
    // Moves on to the next level template (the first after the last) and hides the window.
    void Next();

private:
    engine::Routine ShowRoutine();
    bool _opened = false;
};
