#pragma once
// The display going away under a running window: the X server ends, or the connection to it
// breaks. Xlib then calls the process's I/O error handler and ends the process once that
// returns; the call that met the error never comes back, so there is no way back into the
// frame loop. The handler installed here runs `lost` at once (the backend's quit: the game is
// told, and saves) and then ends the process with `status`, without the process's exit
// handlers: those of the GL and X libraries would talk to the display that is gone.
#include <functional>

namespace engine::sdl {

// Installs the handler when SDL's video runs on X11 (elsewhere it does nothing). A later call
// replaces `status` and `lost`; StopWatchingForDisplayLoss gives Xlib back its own handler.
void WatchForDisplayLoss(int status, std::function<void()> lost);
void StopWatchingForDisplayLoss();

} // namespace engine::sdl
