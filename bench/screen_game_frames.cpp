// The game's frame against the floor under it: one steady frame's own GL calls, taken down as
// the renderer makes them and issued again in a bare loop (no engine, no game: the calls, their
// data and the swap), and a frame that only clears and presents. All three run in the same
// window and context, with the same multisampling, in turns (rounds), on a full ring level and
// a full medusa level with their labels flying and the interface up, at a phone's 540x960 and
// at 1080x2400.
//
// The replay is checked before it is timed: it must give the frame's picture to the pixel
// (a call that slipped past the trace would show) and hold the draws the renderer counted.
#include "bench/AllocationCounter.h"
#include "bench/ScreenBench.h"
#include "content/builders/Content.h"
#include "engine/backend/gles3/GlTrace.h"
#include "engine/backend/gles3/Renderer.h"
#include "engine/backend/gles3/WindowFrame.h"
#include "engine/backend/sdl/ScreenBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/interface/GameWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace screen_bench {

namespace {

using namespace engine;
using gles3::GlTrace;

struct Sculpture {
    const char* name;
    int level; // the map it stands on
};
constexpr Sculpture kSculptures[] = {{"rings", 0}, {"medusa", 1}};
struct WindowSize {
    int width, height;
};
constexpr WindowSize kSizes[] = {{540, 960}, {1080, 2400}};

std::string SizeName(const WindowSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string g_listingFolder;

void PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

std::size_t ActiveLabels() {
    GameWindow* window = engine::FindObjectOfType<GameWindow>();
    return window ? window->ActiveLabels().size() : 0;
}

// The game running on one sculpture in one window, shared by that pair's three benchmarks.
class Session {
public:
    // The session of this pair, opened (and any other closed) when it is not the one open.
    static Session* Get(const Sculpture& sculpture, const WindowSize& size, std::string& error) {
        const std::string key = std::string(sculpture.name) + "/" + SizeName(size);
        if (current_ && current_->key_ == key)
            return current_.get();
        Close();
        auto session = std::unique_ptr<Session>(new Session(key));
        if (!session->Open(sculpture, size, error))
            return nullptr;
        current_ = std::move(session);
        return current_.get();
    }
    static void Close() { current_.reset(); }

    ~Session() {
        screen.Close();
        Engine::Reset();
        PlayerPrefs::Clear();
        Application::isPlaying = false;
        Debug::SetSink({});
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }

    void Step() { screen.Step(1.0f / 60.0f, false); }

    // Takes down a steady frame of the game as it stands now and checks that its replay gives
    // the same picture. Empty when it does; why not otherwise.
    std::string TakeFrame() {
        std::string why;
        for (int attempt = 0; attempt < 120; ++attempt) {
            Step();
            trace.Clear();
            trace.Begin();
            screen.Draw();
            trace.End();
            why = trace.Unrepeatable();
            if (why.empty())
                break;
        }
        if (!why.empty())
            return "no steady frame in 120: " + why;
        std::vector<unsigned char> drawn, replayed;
        std::string error;
        if (!screen.ReadPixels(drawn, error))
            return error;
        const int draws = screen.renderer()->stats().drawCalls;
        if (trace.counts().draws != draws)
            return "the trace holds " + std::to_string(trace.counts().draws) + " draws, the renderer made " +
                   std::to_string(draws);
        trace.Replay();
        if (!screen.ReadPixels(replayed, error))
            return error;
        if (replayed != drawn)
            return "the replay does not give the frame's picture: a GL call of the renderer does not go "
                   "through its table (engine/backend/gles3/Gl.h)";
        if (!g_listingFolder.empty()) {
            std::string name = key_;
            std::replace(name.begin(), name.end(), '/', '-');
            std::ofstream(std::filesystem::path(g_listingFolder) / (name + ".txt")) << trace.Listing();
        }
        return {};
    }

    sdl::ScreenBackend screen;
    GlTrace trace;

private:
    explicit Session(std::string key) : key_(std::move(key)) {}

    bool Open(const Sculpture& sculpture, const WindowSize& size, std::string& error) {
        Engine::Reset();
        sdl::ScreenOptions options;
        options.width = size.width;
        options.height = size.height;
        options.sound = false;
        if (!screen.Open(options, error))
            return false;
        if (screen.drawableWidth() != size.width || screen.drawableHeight() != size.height) {
            error = "the window came out " + std::to_string(screen.drawableWidth()) + "x" +
                    std::to_string(screen.drawableHeight()) + " pixels, not " + SizeName(size) +
                    " (a display at least that large: xvfb-run -s \"-screen 0 1200x2500x24\")";
            return false;
        }
        // Frames as fast as they draw: the comparison is of work, not of the display's refresh.
        SDL_GL_SetSwapInterval(0);
        Debug::SetSink([](bool, std::string_view) {});
        dir_ = FullSave(key_.substr(0, key_.find('/')) + "-" + SizeName(size), sculpture.level);
        Application::persistentDataPath = dir_;
        Application::isPlaying = true;
        content::RegisterAll(SCULPTURE_SOURCE_CONTENT_DIR);
        PlayerPrefs::Load();
        SceneManager::LoadScene(0);
        // Through the loading scene, then long enough for every part to have paid and its
        // labels to be in flight: the steady state of play.
        for (int i = 0; i < 900 && SceneManager::GetActiveScene().buildIndex != 1; ++i)
            Step();
        for (int i = 0; i < 300; ++i)
            Step();
        if (SceneManager::GetActiveScene().buildIndex != 1) {
            error = "the game scene did not start";
            return false;
        }
        return true;
    }

    std::string key_, dir_;
    static std::unique_ptr<Session> current_;
};
std::unique_ptr<Session> Session::current_;

void CountTrace(benchmark::State& state, const GlTrace::Counts& n) {
    state.counters["draw_calls"] = n.draws;
    state.counters["triangles"] = static_cast<double>(n.triangles);
    state.counters["programs"] = n.programs;
    state.counters["buffers"] = n.buffers;
    state.counters["vertex_arrays"] = n.vertexArrays;
    state.counters["textures"] = n.textures;
    state.counters["upload_kB"] = static_cast<double>(n.uploadedBytes) / 1024.0;
}

void CountCpu(benchmark::State& state, double processBefore, double threadBefore, std::uint64_t frames) {
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - processBefore) / n;
    state.counters["main_thread_cpu_ms"] = (ThreadCpuMs() - threadBefore) / n;
}

// The sculpture's session in a window of this size; the benchmark stops with the reason if it
// cannot be had.
Session* OpenSession(benchmark::State& state, const Sculpture& sculpture, const WindowSize& size) {
    std::string error;
    Session* session = Session::Get(sculpture, size, error);
    if (!session)
        state.SkipWithError(error.c_str());
    return session;
}

void GameFrame(benchmark::State& state, const Sculpture& sculpture, const WindowSize& size) {
    Session* session = OpenSession(state, sculpture, size);
    if (!session)
        return;
    auto& screen = session->screen;
    std::uint64_t allocations = 0, frames = 0, labels = 0;
    const std::uint64_t uploadsBefore = screen.renderer()->meshes().uploads();
    const double processBefore = ProcessCpuMs(), threadBefore = ThreadCpuMs();
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        session->Step();
        allocations += bench::AllocationCount() - before;
        labels += ActiveLabels();
        ++frames;
    }
    CountCpu(state, processBefore, threadBefore, frames);
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["labels"] = static_cast<double>(labels) / n;
    state.counters["mesh_uploads"] =
        static_cast<double>(screen.renderer()->meshes().uploads() - uploadsBefore) / n;
    state.counters["samples"] = screen.msaaSamples();
    // What one more of these frames hands to GL, counted as the replay counts its own.
    GlTrace trace;
    trace.Begin();
    session->Step();
    trace.End();
    CountTrace(state, trace.counts());
}

void ReplayFrame(benchmark::State& state, const Sculpture& sculpture, const WindowSize& size) {
    Session* session = OpenSession(state, sculpture, size);
    if (!session)
        return;
    if (const std::string why = session->TakeFrame(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const GlTrace& trace = session->trace;
    SDL_Window* window = session->screen.window();
    std::uint64_t frames = 0;
    const double processBefore = ProcessCpuMs(), threadBefore = ThreadCpuMs();
    for (auto _ : state) {
        PollEvents();
        trace.Replay();
        SDL_GL_SwapWindow(window);
        ++frames;
    }
    CountCpu(state, processBefore, threadBefore, frames);
    CountTrace(state, trace.counts());
    state.counters["samples"] = session->screen.msaaSamples();
}

// The game's own clear-only frame (its --clear-only window's), in the session's window.
void ClearOnlyFrame(benchmark::State& state, const Sculpture& sculpture, const WindowSize& size) {
    Session* session = OpenSession(state, sculpture, size);
    if (!session)
        return;
    auto& screen = session->screen;
    std::uint64_t frames = 0;
    const double processBefore = ProcessCpuMs(), threadBefore = ThreadCpuMs();
    for (auto _ : state) {
        PollEvents();
        gles3::BeginWindowFrame(screen.drawableWidth(), screen.drawableHeight());
        gles3::ClearWindowFrame();
        SDL_GL_SwapWindow(screen.window());
        ++frames;
    }
    CountCpu(state, processBefore, threadBefore, frames);
    state.counters["samples"] = screen.msaaSamples();
}

// The medians over the rounds of one benchmark: its time and the counters asked for.
struct Medians {
    int rounds = 0;
    double ms = 0;
    double lowest = 0, highest = 0;
    std::map<std::string, double> counters;
};
Medians MediansOf(const Results& results, const std::string& name) {
    Medians m;
    auto it = results.find(name);
    if (it == results.end() || it->second.empty())
        return m;
    std::vector<double> times;
    std::map<std::string, std::vector<double>> counters;
    for (const RunFigures& run : it->second) {
        times.push_back(run.milliseconds);
        for (const auto& [key, value] : run.counters)
            counters[key].push_back(value);
    }
    m.rounds = static_cast<int>(times.size());
    m.ms = Median(times);
    m.lowest = *std::min_element(times.begin(), times.end());
    m.highest = *std::max_element(times.begin(), times.end());
    for (auto& [key, values] : counters)
        m.counters[key] = Median(values);
    return m;
}

// The ratio of two benchmarks' times round by round: median, lowest and highest.
struct RoundRatios {
    double median = 0, lowest = 0, highest = 0;
};
RoundRatios RatiosOf(const Results& results, const std::string& over, const std::string& under) {
    RoundRatios r;
    auto a = results.find(over), b = results.find(under);
    if (a == results.end() || b == results.end())
        return r;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(a->second.size(), b->second.size()); ++i)
        if (b->second[i].milliseconds > 0)
            ratios.push_back(a->second[i].milliseconds / b->second[i].milliseconds);
    if (ratios.empty())
        return r;
    r.median = Median(ratios);
    r.lowest = *std::min_element(ratios.begin(), ratios.end());
    r.highest = *std::max_element(ratios.begin(), ratios.end());
    return r;
}

} // namespace

std::vector<FrameGroup> RegisterGameFrames() {
    std::vector<FrameGroup> groups;
    for (const WindowSize& size : kSizes) {
        for (const Sculpture& sculpture : kSculptures) {
            FrameGroup group{sculpture.name, SizeName(size), {}};
            const std::string suffix = "/" + group.sculpture + "/" + group.size;
            using Body = void (*)(benchmark::State&, const Sculpture&, const WindowSize&);
            for (const auto& [prefix, body] :
                 {std::pair<const char*, Body>{"BM_GameFrame", &GameFrame},
                  std::pair<const char*, Body>{"BM_ReplayFrame", &ReplayFrame},
                  std::pair<const char*, Body>{"BM_ClearOnlyFrame", &ClearOnlyFrame}}) {
                const std::string name = prefix + suffix;
                benchmark::RegisterBenchmark(
                    name.c_str(),
                    [body, sculpture, size](benchmark::State& state) { body(state, sculpture, size); })
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(1.0);
                group.names.push_back(name);
            }
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

void SetListingFolder(std::string folder) {
    g_listingFolder = std::move(folder);
}

void CloseGameSession() {
    Session::Close();
}

void PrintGameFrameSummary(const std::vector<FrameGroup>& groups, const Results& results) {
    bool header = false;
    for (const FrameGroup& group : groups) {
        Medians game = MediansOf(results, group.names[0]), replay = MediansOf(results, group.names[1]),
                clear = MediansOf(results, group.names[2]);
        if (game.rounds == 0 || replay.rounds == 0 || clear.rounds == 0)
            continue;
        if (!header) {
            std::printf(
                "\nThe game's frame against a replay of its own GL calls and the clear-only frame,\n"
                "medians of the rounds (ms; game/replay also lowest..highest of the rounds' ratios):\n");
            std::printf("%-8s %-10s %7s %7s %7s %13s %7s %7s %6s %8s %7s %8s %8s\n", "", "", "game", "replay",
                        "clear", "game/replay", "game/cl", "rep/cl", "draws", "triangles", "allocs",
                        "main ms", "engine");
            header = true;
        }
        const RoundRatios overReplay = RatiosOf(results, group.names[0], group.names[1]);
        const RoundRatios overClear = RatiosOf(results, group.names[0], group.names[2]);
        const RoundRatios replayOverClear = RatiosOf(results, group.names[1], group.names[2]);
        const double gameMain = game.counters["main_thread_cpu_ms"];
        const double replayMain = replay.counters["main_thread_cpu_ms"];
        char span[32];
        std::snprintf(span, sizeof(span), "%.2f %.2f..%.2f", overReplay.median, overReplay.lowest,
                      overReplay.highest);
        std::printf("%-8s %-10s %7.2f %7.2f %7.2f %13s %7.2f %7.2f %6.0f %8.0f %7.3f %8.2f %8.2f\n",
                    group.sculpture.c_str(), group.size.c_str(), game.ms, replay.ms, clear.ms, span,
                    overClear.median, replayOverClear.median, game.counters["draw_calls"],
                    game.counters["triangles"], game.counters["allocs_per_frame"], gameMain,
                    gameMain - replayMain);
    }
    if (!header)
        return;
    std::printf(
        "  draws, triangles: of a game frame as GL took it; allocs: heap allocations per game frame;\n"
        "  main ms: the main thread's CPU per game frame; engine: the same less the replay's (the\n"
        "  engine's and the game's own work, outside GL)\n");
    for (const FrameGroup& group : groups) {
        const RoundRatios r = RatiosOf(results, group.names[0], group.names[1]);
        if (r.median <= 0)
            continue;
        char what[64];
        std::snprintf(what, sizeof(what), "game / replay frame, %s %s", group.sculpture.c_str(),
                      group.size.c_str());
        std::printf("%-44s %.2f (goal <= 1.10) %s\n", what, r.median, r.median <= 1.10 ? "met" : "NOT MET");
    }
    // Growth with the window: from the first size to each larger one, against the pixels.
    const WindowSize& base = kSizes[0];
    for (const FrameGroup& group : groups) {
        if (group.size == SizeName(base))
            continue;
        const FrameGroup* small = nullptr;
        for (const FrameGroup& g : groups)
            if (g.sculpture == group.sculpture && g.size == SizeName(base))
                small = &g;
        if (!small)
            continue;
        const double game = MediansOf(results, group.names[0]).ms,
                     smallGame = MediansOf(results, small->names[0]).ms;
        const double replay = MediansOf(results, group.names[1]).ms,
                     smallReplay = MediansOf(results, small->names[1]).ms;
        const double clear = MediansOf(results, group.names[2]).ms,
                     smallClear = MediansOf(results, small->names[2]).ms;
        if (game <= 0 || smallGame <= 0 || replay <= 0 || smallReplay <= 0 || clear <= 0 || smallClear <= 0)
            continue;
        double pixels = 1;
        for (const WindowSize& s : kSizes)
            if (SizeName(s) == group.size)
                pixels =
                    static_cast<double>(s.width) * s.height / (static_cast<double>(base.width) * base.height);
        std::printf("%s %s over %s: game x%.2f, replay x%.2f, clear-only x%.2f; pixels x%.2f\n",
                    group.sculpture.c_str(), group.size.c_str(), small->size.c_str(), game / smallGame,
                    replay / smallReplay, clear / smallClear, pixels);
    }
}

} // namespace screen_bench
