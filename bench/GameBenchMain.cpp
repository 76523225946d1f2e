// The main() of the benchmark programs that run the game: its statics go with every engine reset
// between their scenes.
#include "bench/BenchRun.h"
#include "engine/runtime/Engine.h"
#include "game/GameReset.h"

int main(int argc, char** argv) {
    engine::Engine::SetGameReset(&game::Reset);
    return bench::RunBenchmarks(argc, argv);
}
