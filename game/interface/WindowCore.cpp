/*
 * Both methods set the active state of the window's own object outright, so repeating a call asks
 * for the same state.
 */
#include "game/interface/WindowCore.h"

#include "engine/core/GameObject.h"

void WindowCore::Show() {
    gameObject()->SetActive(true);
}

void WindowCore::Hide() {
    gameObject()->SetActive(false);
}
