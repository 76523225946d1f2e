#pragma once
// The game's own process-wide state back to that of a fresh process: the save store and what it
// feeds, the helper that saves at pause and quit, the ad layer and the ads controller's flags,
// the analytics buffers, the session facts and the play-time clock.
//
// A program that runs the game hands it to the engine once, at its start, so that every
// engine reset ends with it:
//   engine::Engine::SetGameReset(&game::Reset);
// The app does so in app::StartGame, the game's test programs in their main(), the tools and
// the benchmarks where they set up the game.

namespace game {

void Reset();

} // namespace game
