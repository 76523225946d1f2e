#include "bench/BenchRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace bench {

namespace {

struct GoalLine {
    std::string what, numerator, denominator, counter;
    double limit;
};
std::vector<GoalLine>& Goals() {
    static std::vector<GoalLine> goals;
    return goals;
}

// The figure each benchmark's goals read: `counter` by name, and the time per iteration.
struct Figures {
    double time = 0;
    std::map<std::string, double> counters;
};

// The reporter the command line asks for, counting the runs that stopped on an error and
// keeping what the goals need.
template <class Base> class Counting : public Base {
public:
    using Base::Base;
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
        for (const auto& run : runs) {
            errors += run.error_occurred ? 1 : 0;
            if (run.error_occurred || run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration)
                continue;
            Figures& f = figures[run.run_name.function_name];
            f.time = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters)
                f.counters[name] = counter.value;
        }
        Base::ReportRuns(runs);
    }
    double Of(const std::string& name, const std::string& counter) const {
        auto it = figures.find(name);
        if (it == figures.end())
            return 0;
        auto c = it->second.counters.find(counter);
        return c == it->second.counters.end() ? it->second.time : c->second;
    }
    int errors = 0;
    std::map<std::string, Figures> figures;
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
    bool first = true;
    for (const GoalLine& goal : Goals()) {
        const double n = reporter.Of(goal.numerator, goal.counter),
                     d = reporter.Of(goal.denominator, goal.counter);
        if (n <= 0 || d <= 0)
            continue;
        if (first)
            std::fprintf(stdout, "\n");
        first = false;
        const double r = n / d;
        std::fprintf(stdout, "%-44s %.2f (goal <= %.2f) %s\n", goal.what.c_str(), r, goal.limit,
                     r <= goal.limit ? "met" : "NOT MET");
    }
    if (reporter.errors > 0) {
        std::fprintf(stderr, "%d benchmark(s) stopped on an error: the run failed\n", reporter.errors);
        return 1;
    }
    return 0;
}

} // namespace

Goal::Goal(std::string what, std::string numerator, std::string denominator, double limit,
           std::string counter) {
    Goals().push_back(
        {std::move(what), std::move(numerator), std::move(denominator), std::move(counter), limit});
}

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
