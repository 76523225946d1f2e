#pragma once
// SIGINT and SIGTERM end the game the way closing its window does, on screen and headless:
// the handler only records the signal and asks the main loop to quit (nothing more is safe
// inside a handler); the loop then runs the quit notifications, whose save is on disk before
// the program exits with 128 + the signal's number (130 for SIGINT, 143 for SIGTERM). A second
// signal while that runs ends the program at once, as if the game had none of its own.
namespace app {

// Installed once the run's request has been checked (a script read from a terminal can still
// be abandoned with Ctrl-C), and before the window opens, so that the window layer leaves
// these signals to us.
void CatchStopSignals();
// The signal that asked the game to stop, 0 when none did.
int StopSignal();

} // namespace app
