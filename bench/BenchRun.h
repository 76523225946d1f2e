#pragma once
// What every benchmark program's main() runs: Google Benchmark's own run, except that a run in
// which a benchmark stopped on an error (SkipWithError) ends with status 1, so that a script
// cannot take it for one that measured. Bad arguments end with status 2.

namespace bench {

int RunBenchmarks(int argc, char** argv);

} // namespace bench
