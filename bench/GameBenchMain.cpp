// The main() of the benchmark programs that run the game: its statics go with every engine reset
// between their scenes.
#include "engine/runtime/Engine.h"
#include "game/GameReset.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    engine::Engine::SetGameReset(&game::Reset);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
