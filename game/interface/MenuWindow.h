#pragma once
// The menu window: a plain window.
#include "game/interface/WindowCore.h"

class MenuWindow : public WindowCore {};
