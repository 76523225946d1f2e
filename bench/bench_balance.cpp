// The balance simulator's speed: one active session of 15 minutes of play, from launch (content,
// loading scene, consent) to the end, as sculpture-balance runs it. The goal is 500 times real
// time or better: a session in under 1.8 s.
#include "tools/balance/Simulator.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ActiveSession15Minutes(benchmark::State& state) {
    balance::Options options;
    options.strategy = balance::Strategy::Active;
    options.playSeconds = 15.0 * 60.0;
    double simulated = 0;
    for (auto _ : state) {
        const balance::Run run = balance::Simulate(options);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        simulated += static_cast<double>(run.frames) / 60.0;
        benchmark::DoNotOptimize(run.earned);
    }
    // Simulated seconds per second of wall time: the times-real-time figure.
    state.counters["realtime_factor"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ActiveSession15Minutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

// main() is bench/BenchMain.cpp.
