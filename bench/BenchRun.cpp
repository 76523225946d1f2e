#include "bench/BenchRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include <unistd.h>

namespace bench {

namespace {

// The reporter the command line asks for, counting the runs that stopped on an error.
template <class Base> class Counting : public Base {
public:
    using Base::Base;
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
        for (const auto& run : runs)
            errors += run.error_occurred ? 1 : 0;
        Base::ReportRuns(runs);
    }
    int errors = 0;
};

std::string_view FormatAskedFor(int argc, char** argv) {
    std::string_view format = "console";
    for (int i = 1; i < argc; ++i)
        if (std::string_view arg = argv[i]; arg.starts_with("--benchmark_format="))
            format = arg.substr(std::string_view("--benchmark_format=").size());
    return format;
}

template <class Reporter> int Run(Reporter& reporter) {
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.errors > 0) {
        std::fprintf(stderr, "%d benchmark(s) stopped on an error: the run failed\n", reporter.errors);
        return 1;
    }
    return 0;
}

} // namespace

int RunBenchmarks(int argc, char** argv) {
    const std::string_view format = FormatAskedFor(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    if (format == "json") {
        Counting<benchmark::JSONReporter> reporter;
        return Run(reporter);
    }
    Counting<benchmark::ConsoleReporter> reporter(isatty(STDOUT_FILENO)
                                                      ? benchmark::ConsoleReporter::OO_Defaults
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    return Run(reporter);
}

} // namespace bench
