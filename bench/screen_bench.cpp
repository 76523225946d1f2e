// The on-screen goals, under the same display and driver for both sides of each comparison:
//   frame time of the renderer showcase against a window that only clears and presents;
//   cold start (process start to the first presented frame) of the showcase's own program
//   (tools/sculpture-showcase) against the game's clear-only window;
//   peak resident memory of both, as /usr/bin/time -v reports it.
// And the same three for the game itself: a frame of the game scene on a full ring level, its
// labels flying and the interface up, against the clear-only frame; the cold start to the
// loading scene's first frame; the peak memory of a start that reaches the game scene.
// Run under a display (xvfb-run -a -s "-screen 0 1280x1024x24" bench_screen). The game is looked
// for next to this program's build folder, or given as the first argument; the showcase's
// program in the tools folder beside the game's.
#include "bench/AllocationCounter.h"
#include "content/builders/Content.h"
#include "engine/backend/gles3/Renderer.h"
#include "engine/backend/sdl/ScreenBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/GameReset.h"
#include "game/interface/GameWindow.h"
#include "tools/showcase/Showcase.h"

#include <SDL2/SDL_video.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace engine;
constexpr int kWidth = 540, kHeight = 960;
std::string g_executable, g_showcase;

// CPU time of every thread of the process (the driver's rasterising threads included), in ms.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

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

void BM_ClearOnlyFrame(benchmark::State& state) {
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
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// --- the game ---

// A data folder whose first map holds a full ring sculpture of mixed levels, for a player who
// has been here before (consent given, the tutorial done): the start goes straight through
// the loading scene into the game.
std::string FullRingsSave(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("sculpture-bench-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.json")
        << R"({"GDPR":1,"GameStarted":1,"TutorStep":3,"Level":0,"Coins":"5000","Coins1":"0"})";
    std::ofstream(dir / "data")
        << R"({"SculptureParts":[4,3,3,2,2,1,1,1],"Upgrades":{"Parts":19,"Income":21,"Merge":7},"LevelUnlocked":true})"
        << "\n"
        << R"({"SculptureParts":[],"Upgrades":{"Parts":1,"Income":1,"Merge":1},"LevelUnlocked":false})"
        << "\n";
    return dir.string();
}

std::size_t ActiveLabels() {
    GameWindow* window = engine::FindObjectOfType<GameWindow>();
    return window ? window->ActiveLabels().size() : 0;
}

void BM_GameFrame(benchmark::State& state) {
    Engine::Reset();
    sdl::ScreenBackend screen;
    if (!OpenScreen(screen, false, state))
        return;
    Debug::SetSink([](bool, std::string_view) {});
    const std::string dir = FullRingsSave("frame");
    Application::persistentDataPath = dir;
    Application::isPlaying = true;
    content::RegisterAll(SCULPTURE_SOURCE_CONTENT_DIR);
    PlayerPrefs::Load();
    SceneManager::LoadScene(0);
    // Through the loading scene, then long enough for every ring to have paid and its labels
    // to be in flight: the steady state of play.
    for (int i = 0; i < 900 && SceneManager::GetActiveScene().buildIndex != 1; ++i)
        screen.Step(1.0f / 60.0f, false);
    for (int i = 0; i < 300; ++i)
        screen.Step(1.0f / 60.0f, false);
    if (SceneManager::GetActiveScene().buildIndex != 1) {
        state.SkipWithError("the game scene did not start");
    } else {
        std::uint64_t allocations = 0, frames = 0, labels = 0;
        const std::uint64_t uploadsBefore = screen.renderer()->meshes().uploads();
        const double cpuBefore = ProcessCpuMs();
        for (auto _ : state) {
            const std::uint64_t before = bench::AllocationCount();
            screen.Step(1.0f / 60.0f, false);
            allocations += bench::AllocationCount() - before;
            labels += ActiveLabels();
            ++frames;
        }
        const auto& stats = screen.renderer()->stats();
        const double n = frames ? static_cast<double>(frames) : 1.0;
        state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - cpuBefore) / n;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
        state.counters["labels"] = static_cast<double>(labels) / n;
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["meshes"] = stats.meshes;
        state.counters["ui_vertices"] = stats.uiVertices;
        state.counters["mesh_uploads"] =
            static_cast<double>(screen.renderer()->meshes().uploads() - uploadsBefore) / n;
        state.counters["triangles"] = stats.triangles;
    }
    screen.Close();
    Engine::Reset();
    PlayerPrefs::Clear();
    Application::isPlaying = false;
    Debug::SetSink({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    const std::string dataDir = FullRingsSave("cold");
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
BENCHMARK(BM_ColdStartClearOnly)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartShowcase)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartGame)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// Peak resident memory over some seconds of frames, read from /usr/bin/time -v: two for the
// drawing modes, six for the game (the loading scene, then the full ring level with its
// labels and the banner).
void PeakMemory(benchmark::State& state, const char* mode, const char* seconds = "2") {
    const std::string script =
        WriteScript(std::string("-rss") + mode, std::string("wait ") + seconds + "\nquit\n");
    const std::string report = WriteScript(std::string("-time") + mode, "");
    const std::string dataDir = FullRingsSave("rss");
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
BENCHMARK(BM_PeakMemoryClearOnly)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryShowcase)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryGame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Collects the figures to print the goal ratios after the table.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred) {
                ++errors;
                continue;
            }
            const std::string name = run.benchmark_name();
            times[name] = run.GetAdjustedRealTime();
            if (auto it = run.counters.find("peak_rss_MB"); it != run.counters.end())
                memory[name] = it->second.value;
        }
    }
    void Ratio(const char* what, double numerator, double denominator, double goal) const {
        if (numerator <= 0 || denominator <= 0)
            return;
        const double r = numerator / denominator;
        std::printf("%-34s %.2f (goal <= %.2f) %s\n", what, r, goal, r <= goal ? "met" : "NOT MET");
    }
    double Time(const std::string& prefix) const {
        for (const auto& [name, t] : times)
            if (name.rfind(prefix, 0) == 0)
                return t;
        return 0;
    }
    double Memory(const std::string& prefix) const {
        for (const auto& [name, m] : memory)
            if (name.rfind(prefix, 0) == 0)
                return m;
        return 0;
    }
    std::map<std::string, double> times, memory;
    int errors = 0;
};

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
    const bool listing = OnlyListing(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (std::string error; !listing && !DisplayAvailable(error)) {
        // The window's own advice is the game's, not this program's.
        if (const auto advice = error.rfind("; run with --headless"); advice != std::string::npos)
            error.erase(advice);
        std::fprintf(stderr,
                     "bench_screen: it measures windows and needs a display: %s\n"
                     "Run it under one: xvfb-run -a -s \"-screen 0 1280x1024x24\" %s\n",
                     error.c_str(), argv[0]);
        return 2;
    }
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.Ratio("showcase / clear-only frame", reporter.Time("BM_ShowcaseFrame"),
                   reporter.Time("BM_ClearOnlyFrame"), 2.0);
    reporter.Ratio("showcase / clear-only cold start", reporter.Time("BM_ColdStartShowcase"),
                   reporter.Time("BM_ColdStartClearOnly"), 1.5);
    reporter.Ratio("showcase / clear-only peak memory", reporter.Memory("BM_PeakMemoryShowcase"),
                   reporter.Memory("BM_PeakMemoryClearOnly"), 1.25);
    reporter.Ratio("game / clear-only frame", reporter.Time("BM_GameFrame"),
                   reporter.Time("BM_ClearOnlyFrame"), 2.0);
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
