// The on-screen goals, under the same display and driver for both sides of each comparison:
//   frame time of the renderer showcase against a window that only clears and presents;
//   cold start (process start to the first presented frame) of the showcase's own program
//   (tools/sculpture-showcase) against the game's clear-only window;
//   peak resident memory of both, as /usr/bin/time -v reports it.
// And for the game itself: its frame against a bare replay of its own GL calls and the
// clear-only frame, on a full ring level and a full medusa level at two window sizes, in rounds
// (screen_game_frames.cpp); the cold start to the loading scene's first frame; the peak memory of
// a start that reaches the game scene.
//
// Run under a display as large as the largest window:
//   xvfb-run -a -s "-screen 0 1200x2500x24" bench_screen [GAME] [--rounds=N] [--listing=DIR]
//            [benchmark flags]
// The game is looked for next to this program's build folder, or given as the first argument;
// the showcase's program in the tools folder beside the game's. The frame benchmarks of one
// sculpture and size run in turns, --rounds times (5 unless told), and the summary gives the
// medians. --listing=DIR writes the GL calls of each replayed frame there. A run in which a benchmark could
// not measure ends with status 1.
#include "bench/AllocationCounter.h"
#include "bench/ScreenBench.h"
#include "engine/backend/gles3/Renderer.h"
#include "engine/backend/sdl/ScreenBackend.h"
#include "engine/runtime/Engine.h"
#include "game/GameReset.h"
#include "tools/showcase/Showcase.h"

#include <SDL2/SDL_video.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace screen_bench {

namespace {
double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
} // namespace

double ProcessCpuMs() {
    return CpuMs(CLOCK_PROCESS_CPUTIME_ID);
}
double ThreadCpuMs() {
    return CpuMs(CLOCK_THREAD_CPUTIME_ID);
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

std::string FullSave(const std::string& name, int level) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("sculpture-bench-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string full =
        R"({"SculptureParts":[4,3,3,2,2,1,1,1],"Upgrades":{"Parts":19,"Income":21,"Merge":7},"LevelUnlocked":true})";
    const std::string none =
        R"({"SculptureParts":[],"Upgrades":{"Parts":1,"Income":1,"Merge":1},"LevelUnlocked":false})";
    std::ofstream(dir / "prefs.json") << R"({"GDPR":1,"GameStarted":1,"TutorStep":3,"Level":)" << level
                                      << R"(,"Coins":"5000","Coins1":"5000"})";
    std::ofstream data(dir / "data");
    for (int i = 0; i <= std::max(level, 1); ++i)
        data << (i <= level ? full : none) << "\n";
    return dir.string();
}

} // namespace screen_bench

namespace {

using namespace engine;
using screen_bench::ProcessCpuMs;
constexpr int kWidth = 540, kHeight = 960;
std::string g_executable, g_showcase;

bool OpenScreen(sdl::ScreenBackend& screen, bool clearOnly, benchmark::State& state) {
    sdl::ScreenOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.clearOnly = clearOnly;
    options.sound = false;
    std::string error;
    if (!screen.Open(options, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    // Frames as fast as they draw: the comparison is of work, not of the display's refresh.
    SDL_GL_SetSwapInterval(0);
    return true;
}

// The game's --clear-only window, a window of its own: the showcase's baseline. (The game's
// frames have theirs, BM_ClearOnlyFrame/..., in their own window.)
void BM_ClearOnlyWindow(benchmark::State& state) {
    Engine::Reset();
    sdl::ScreenBackend screen;
    if (!OpenScreen(screen, true, state))
        return;
    for (int i = 0; i < 30; ++i)
        screen.Step(1.0f / 60.0f, false);
    const double cpuBefore = ProcessCpuMs();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        screen.Step(1.0f / 60.0f, false);
        ++frames;
    }
    state.counters["all_threads_cpu_ms"] =
        frames ? (ProcessCpuMs() - cpuBefore) / static_cast<double>(frames) : 0;
    screen.Close();
}

void BM_ShowcaseFrame(benchmark::State& state) {
    Engine::Reset();
    sdl::ScreenBackend screen;
    if (!OpenScreen(screen, false, state))
        return;
    showcase::Build();
    // Past the first uploads and the particles' first cycle: the steady state.
    for (int i = 0; i < 180; ++i)
        screen.Step(1.0f / 60.0f, false);
    std::uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        screen.Step(1.0f / 60.0f, false);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    const auto& stats = screen.renderer()->stats();
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["meshes"] = stats.meshes;
    state.counters["particles"] = stats.particles;
    screen.Close();
    Engine::Reset();
}

// --- separate processes: cold start and peak memory ---

std::string WriteScript(const std::string& name, const std::string& text) {
    const auto path =
        std::filesystem::temp_directory_path() / ("sculpture-bench-" + std::to_string(getpid()) + name);
    std::ofstream(path) << text;
    return path.string();
}

// Starts the executable with `args`; returns its pid and the read end of its standard output.
pid_t Spawn(const std::vector<std::string>& args, int& stdoutRead) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    stdoutRead = fds[0];
    return pid;
}

// The arguments that start a mode: the game (on a data folder of its own), the game's window
// that only clears, or the renderer showcase's own program.
std::vector<std::string> ModeArgs(const char* mode, const std::string& dataDir) {
    if (std::string_view(mode) == "--game")
        return {g_executable, "--data-dir", dataDir};
    if (std::string_view(mode) == "--showcase")
        return {g_showcase};
    return {g_executable, mode};
}

// Seconds from spawning to the first line on standard output: the script dumps right after
// its first frame was presented.
void ColdStart(benchmark::State& state, const char* mode) {
    const std::string script = WriteScript(std::string("-cold") + mode, "frames 1\ndump\nquit\n");
    const std::string dataDir = screen_bench::FullSave("cold", 0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int out = -1;
        std::vector<std::string> args = ModeArgs(mode, dataDir);
        args.insert(args.end(), {"--script", script});
        const pid_t pid = Spawn(args, out);
        if (pid < 0) {
            state.SkipWithError("cannot start the executable");
            break;
        }
        char c = 0;
        const bool presented = read(out, &c, 1) == 1;
        const auto presentedAt = std::chrono::steady_clock::now();
        while (read(out, &c, 1) == 1) {
        }
        close(out);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!presented || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the executable did not present a frame (is there a display?)");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(presentedAt - start).count());
    }
    std::filesystem::remove(script);
    std::filesystem::remove_all(dataDir);
}
void BM_ColdStartClearOnly(benchmark::State& state) {
    ColdStart(state, "--clear-only");
}
void BM_ColdStartShowcase(benchmark::State& state) {
    ColdStart(state, "--showcase");
}
// The game's first frame is the loading scene's.
void BM_ColdStartGame(benchmark::State& state) {
    ColdStart(state, "--game");
}

// Peak resident memory over some seconds of frames, read from /usr/bin/time -v: two for the
// drawing modes, six for the game (the loading scene, then the full ring level with its
// labels and the banner).
void PeakMemory(benchmark::State& state, const char* mode, const char* seconds = "2") {
    const std::string script =
        WriteScript(std::string("-rss") + mode, std::string("wait ") + seconds + "\nquit\n");
    const std::string report = WriteScript(std::string("-time") + mode, "");
    const std::string dataDir = screen_bench::FullSave("rss", 0);
    double kilobytes = 0;
    for (auto _ : state) {
        int out = -1;
        std::vector<std::string> args = {"/usr/bin/time", "-v", "-o", report};
        for (auto& a : ModeArgs(mode, dataDir))
            args.push_back(a);
        args.insert(args.end(), {"--script", script});
        const pid_t pid = Spawn(args, out);
        if (pid < 0) {
            state.SkipWithError("cannot start /usr/bin/time");
            break;
        }
        char c;
        while (read(out, &c, 1) == 1) {
        }
        close(out);
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(report);
        std::string line;
        while (std::getline(in, line))
            if (auto at = line.find("Maximum resident set size (kbytes):"); at != std::string::npos)
                kilobytes = std::stod(line.substr(line.find(':', at) + 1));
        if (kilobytes <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("no memory figure (is there a display? is /usr/bin/time installed?)");
            break;
        }
    }
    state.counters["peak_rss_MB"] = kilobytes / 1024.0;
    std::filesystem::remove(script);
    std::filesystem::remove(report);
    std::filesystem::remove_all(dataDir);
}
void BM_PeakMemoryClearOnly(benchmark::State& state) {
    PeakMemory(state, "--clear-only");
}
void BM_PeakMemoryShowcase(benchmark::State& state) {
    PeakMemory(state, "--showcase");
}
void BM_PeakMemoryGame(benchmark::State& state) {
    PeakMemory(state, "--game", "6");
}

// Prints the table as it comes (the machine's description once, however many rounds run) and
// keeps every run's figures for the summaries after it.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    bool ReportContext(const Context& context) override {
        if (contextShown_)
            return true;
        contextShown_ = true;
        return ConsoleReporter::ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred) {
                ++errors;
                continue;
            }
            if (run.run_type != Run::RT_Iteration)
                continue;
            screen_bench::RunFigures figures;
            figures.milliseconds = run.GetAdjustedRealTime();
            for (const auto& [key, counter] : run.counters)
                figures.counters[key] = counter.value;
            // Listed under the name it was registered with, without the settings google adds.
            results[run.run_name.function_name].push_back(std::move(figures));
        }
    }
    void Ratio(const char* what, double numerator, double denominator, double goal) const {
        if (numerator <= 0 || denominator <= 0)
            return;
        const double r = numerator / denominator;
        std::printf("%-44s %.2f (goal <= %.2f) %s\n", what, r, goal, r <= goal ? "met" : "NOT MET");
    }
    double Time(const std::string& name) const {
        auto it = results.find(name);
        return it == results.end() || it->second.empty() ? 0 : it->second.back().milliseconds;
    }
    double Memory(const std::string& name) const {
        auto it = results.find(name);
        if (it == results.end() || it->second.empty())
            return 0;
        auto m = it->second.back().counters.find("peak_rss_MB");
        return m == it->second.back().counters.end() ? 0 : m->second;
    }
    screen_bench::Results results;
    int errors = 0;

private:
    bool contextShown_ = false;
};

// The benchmarks the command line's --benchmark_filter selects, as google's filter reads it: a
// regular expression found in the name, or, after a leading '-', one that is not.
class Selection {
public:
    explicit Selection(std::string filter) {
        if (filter.empty() || filter == "all" || filter == ".")
            return;
        negative_ = filter[0] == '-';
        pattern_ = std::regex(negative_ ? filter.substr(1) : filter, std::regex::extended);
        all_ = false;
    }
    bool operator()(const std::string& name) const {
        return all_ || std::regex_search(name, pattern_) != negative_;
    }
    // A filter that runs exactly these.
    static std::string Exactly(const std::vector<std::string>& names) {
        std::string pattern = "^(";
        for (std::size_t i = 0; i < names.size(); ++i)
            pattern += (i ? "|" : "") + names[i];
        return pattern + ")(/|$)";
    }

private:
    bool all_ = true, negative_ = false;
    std::regex pattern_;
};

// Takes `--name=VALUE` off the command line (google's flags are read after); `fallback` when absent.
std::string TakeOption(int& argc, char** argv, std::string_view name, std::string fallback) {
    const std::string prefix = "--" + std::string(name) + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with(prefix))
            continue;
        std::string value(arg.substr(prefix.size()));
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        return value;
    }
    return fallback;
}

// Every figure here is of a window: without a display there is nothing to measure, and a run
// that printed a table of errors and ended well would pass for one that measured.
bool DisplayAvailable(std::string& error) {
    sdl::ScreenBackend screen;
    sdl::ScreenOptions options;
    options.width = 64;
    options.height = 64;
    options.clearOnly = true;
    options.sound = false;
    return screen.Open(options, error);
}

bool OnlyListing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("--benchmark_list_tests"))
            return true;
    return false;
}

std::string FindExecutable(int& argc, char** argv) {
    if (argc > 1 && argv[1][0] != '-') {
        std::string path = argv[1];
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
        return path;
    }
    std::error_code ec;
    const auto self = std::filesystem::canonical("/proc/self/exe", ec);
    return (self.parent_path().parent_path() / "app" / "sculpture-idle").string();
}

} // namespace

int main(int argc, char** argv) {
    // The game scene's benchmarks leave the game's statics to every engine reset.
    engine::Engine::SetGameReset(&game::Reset);
    g_executable = FindExecutable(argc, argv);
    g_showcase =
        (std::filesystem::path(g_executable).parent_path().parent_path() / "tools" / "sculpture-showcase")
            .string();
    const int rounds = std::max(1, std::atoi(TakeOption(argc, argv, "rounds", "5").c_str()));
    screen_bench::SetListingFolder(TakeOption(argc, argv, "listing", ""));

    // The benchmarks of a window of their own or of a separate process, run once each.
    const std::pair<const char*, void (*)(benchmark::State&)> kOwnWindow[] = {
        {"BM_ClearOnlyWindow", &BM_ClearOnlyWindow}, {"BM_ShowcaseFrame", &BM_ShowcaseFrame}};
    std::vector<std::string> once;
    for (const auto& [name, body] : kOwnWindow) {
        benchmark::RegisterBenchmark(name, body)->Unit(benchmark::kMillisecond)->MinTime(2.0);
        once.push_back(name);
    }
    const std::pair<const char*, void (*)(benchmark::State&)> kColdStarts[] = {
        {"BM_ColdStartClearOnly", &BM_ColdStartClearOnly},
        {"BM_ColdStartShowcase", &BM_ColdStartShowcase},
        {"BM_ColdStartGame", &BM_ColdStartGame}};
    for (const auto& [name, body] : kColdStarts) {
        benchmark::RegisterBenchmark(name, body)
            ->UseManualTime()
            ->Iterations(8)
            ->Unit(benchmark::kMillisecond);
        once.push_back(name);
    }
    const std::pair<const char*, void (*)(benchmark::State&)> kMemory[] = {
        {"BM_PeakMemoryClearOnly", &BM_PeakMemoryClearOnly},
        {"BM_PeakMemoryShowcase", &BM_PeakMemoryShowcase},
        {"BM_PeakMemoryGame", &BM_PeakMemoryGame}};
    for (const auto& [name, body] : kMemory) {
        benchmark::RegisterBenchmark(name, body)->Iterations(1)->Unit(benchmark::kMillisecond);
        once.push_back(name);
    }
    const std::vector<screen_bench::FrameGroup> groups = screen_bench::RegisterGameFrames();

    const bool listing = OnlyListing(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    if (listing) {
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    }
    if (std::string error; !DisplayAvailable(error)) {
        // The window's own advice is the game's, not this program's.
        if (const auto advice = error.rfind("; run with --headless"); advice != std::string::npos)
            error.erase(advice);
        std::fprintf(stderr,
                     "bench_screen: it measures windows and needs a display: %s\n"
                     "Run it under one: xvfb-run -a -s \"-screen 0 1200x2500x24\" %s\n",
                     error.c_str(), argv[0]);
        return 2;
    }
    GoalReporter reporter;
    const Selection selected(benchmark::GetBenchmarkFilter());
    // The frames of one sculpture and size in turns, round after round, on one game session.
    for (const screen_bench::FrameGroup& group : groups) {
        std::vector<std::string> names;
        for (const std::string& name : group.names)
            if (selected(name))
                names.push_back(name);
        if (names.empty())
            continue;
        for (int round = 0; round < rounds; ++round)
            benchmark::RunSpecifiedBenchmarks(&reporter, Selection::Exactly(names));
        screen_bench::CloseGameSession();
    }
    std::vector<std::string> rest;
    for (const std::string& name : once)
        if (selected(name))
            rest.push_back(name);
    if (!rest.empty())
        benchmark::RunSpecifiedBenchmarks(&reporter, Selection::Exactly(rest));

    screen_bench::PrintGameFrameSummary(groups, reporter.results);
    std::printf("\n");
    reporter.Ratio("showcase / clear-only frame", reporter.Time("BM_ShowcaseFrame"),
                   reporter.Time("BM_ClearOnlyWindow"), 2.0);
    reporter.Ratio("showcase / clear-only cold start", reporter.Time("BM_ColdStartShowcase"),
                   reporter.Time("BM_ColdStartClearOnly"), 1.5);
    reporter.Ratio("showcase / clear-only peak memory", reporter.Memory("BM_PeakMemoryShowcase"),
                   reporter.Memory("BM_PeakMemoryClearOnly"), 1.25);
    reporter.Ratio("game / clear-only cold start", reporter.Time("BM_ColdStartGame"),
                   reporter.Time("BM_ColdStartClearOnly"), 1.5);
    reporter.Ratio("game / clear-only peak memory", reporter.Memory("BM_PeakMemoryGame"),
                   reporter.Memory("BM_PeakMemoryClearOnly"), 1.25);
    benchmark::Shutdown();
    if (reporter.errors > 0) {
        std::fprintf(stderr, "bench_screen: %d of the runs could not measure (see the table)\n",
                     reporter.errors);
        return 1;
    }
    return 0;
}
