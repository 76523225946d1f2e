// sculpture-idle: the game. On screen by default; --headless runs it on a virtual clock for
// automation. Every option is described by --help.
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/StartUp.h"
#include "app/StopSignals.h"
#include "content/builders/Content.h"
#include "content/builders/ui/Ui.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/ScreenBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/WallClock.h"
#include "engine/runtime/Engine.h"

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

namespace {

// The platform's per-user folder, made when asked for.
std::string PlatformDataFolder() {
    app::IgnoreInvalidXdgDataHome();
    if (char* pref = SDL_GetPrefPath(app::kOrganisation, app::kProduct)) {
        std::string path = pref;
        SDL_free(pref);
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }
    return app::DefaultDataDir();
}

// The scene goes before the program's statics: objects alive at exit (a canvas, a running
// routine) must leave the registries they are in while those still exist.
void TearDown() {
    engine::Engine::Reset();
}

// The window: the game, or a window that only clears.
int RunOnScreen(const app::CommandLine& options, const app::Request& request, std::ostream& err) {
    engine::sdl::ScreenOptions screen;
    if (options.width > 0) {
        screen.width = options.width;
        screen.height = options.height;
    }
    screen.clearOnly = options.clearOnly;
    screen.title = app::kTitle;
    const bool game = !options.clearOnly;
    screen.displayLostStatus = app::kDisplayLostStatus;
    screen.displayLost = [game] {
        app::Fail(app::kDisplayLostStatus,
                  game ? "the display was lost; the game was saved and stops" : "the display was lost");
    };
    if (game)
        if (auto failed = app::LoadContent(options))
            return *failed;

#ifdef __EMSCRIPTEN__
    // A page runs its frames after main() has unwound: the window must outlive this call there.
    static engine::sdl::ScreenBackend backend;
#else
    engine::sdl::ScreenBackend backend;
#endif
    std::string error;
    if (!backend.Open(screen, error))
        return app::Fail(1, error);
    if (game) {
        // Only now that the window is open: the platform's folder is made when asked for.
        const std::string folder = options.dataDir.empty() ? PlatformDataFolder() : options.dataDir;
        if (auto refused = app::CheckDataFolder(folder))
            return *refused;
        if (auto refused = app::ClaimDataFolder(folder))
            return *refused;
        content::ui::SetCreativeHand(options.creativeHand);
        if (auto refused = app::StartGame(folder))
            return *refused;
    }
    const int status =
        options.script.empty() ? backend.RunInteractive() : backend.RunScript(request.script, std::cout, err);
    TearDown();
    return status;
}

int RunHeadless(const app::CommandLine& options, const app::Request& request, std::ostream& err) {
    const std::string folder = options.dataDir.empty() ? app::DefaultDataDir() : options.dataDir;
    if (options.dataDir.empty())
        if (auto refused = app::CheckDataFolder(folder))
            return *refused;
    engine::Screen::width = options.width > 0 ? options.width : 1080;
    engine::Screen::height = options.height > 0 ? options.height : 1920;
    if (auto failed = app::LoadContent(options))
        return *failed;
    if (auto refused = app::ClaimDataFolder(folder))
        return *refused;
    if (auto refused = app::StartGame(folder))
        return *refused;
    engine::HeadlessBackend backend;
    const int status = backend.Run(request.script, std::cout, err);
    TearDown();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::CommandLineParse parsed = app::ParseCommandLine(args);
    if (!parsed.ok())
        return app::Fail(2, parsed.error + " (see --help)");
    const app::CommandLine& options = parsed.options;
    if (options.help) {
        std::cout << app::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << app::kProgram << ' ' << engine::Application::version() << '\n';
        return 0;
    }

    app::Request request;
    if (auto refused = app::CheckRequest(options, request))
        return *refused;
    app::CatchStopSignals();

    if (options.now)
        engine::WallClock::StartAt(*options.now);
    engine::Random::InitState(options.seed.value_or(
        options.headless
            ? 0u
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));

    // Errors found while the game runs are lines of the program's like any other. (Static: in
    // a page the frames run after main() has returned.)
    static app::PrefixedLines prefixed(std::cerr);
    static std::ostream err(&prefixed);
    try {
        const int status =
            options.headless ? RunHeadless(options, request, err) : RunOnScreen(options, request, err);
        // Stopped by a signal, once the game has saved.
        if (const int signal = app::StopSignal())
            return 128 + signal;
        return status;
    } catch (const content::ContentError& e) {
        // Content read only when it is first used (a template built mid-run).
        return app::Fail(1, e.what());
    }
}
