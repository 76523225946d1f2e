// A program of one benchmark that measures and one that stops on an error, for the test that
// such a run ends with status 1 (tests/app/bench_error_test.sh).
#include <benchmark/benchmark.h>

namespace {

void BM_Measures(benchmark::State& state) {
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(++n);
}
BENCHMARK(BM_Measures)->Iterations(10);

void BM_StopsOnAnError(benchmark::State& state) {
    state.SkipWithError("the thing measured is missing");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_StopsOnAnError)->Iterations(10);

} // namespace
