// The main() of the benchmark programs that do not run the game.
#include "bench/BenchRun.h"

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
