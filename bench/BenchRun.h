#pragma once
// What every benchmark program's main() runs: Google Benchmark's own run, except that a run in
// which a benchmark stopped on an error (SkipWithError) ends with status 1, so that a script
// cannot take it for one that measured. Bad arguments end with status 2. After the table come
// the ratios of the goals the program registered (Goal).
#include <string>

namespace bench {

int RunBenchmarks(int argc, char** argv);

// A goal "numerator / denominator <= limit", printed after the table when both benchmarks ran:
// of their `counter` when they report one (a median, say), else of their time per iteration.
// Names are the benchmarks' own, without the settings Google Benchmark adds.
struct Goal {
    Goal(std::string what, std::string numerator, std::string denominator, double limit,
         std::string counter = "median_ms");
};

} // namespace bench
