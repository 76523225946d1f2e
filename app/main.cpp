// sculpture-idle: the game. On screen by default; --headless runs it on a virtual clock for
// automation. Every option is described by --help.
#include "content/builders/Content.h"
#include "engine/backend/CommandLine.h"
#include "engine/backend/Script.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/ScreenBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/files/Files.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/services/StateDump.h"
#include "tools/showcase/Showcase.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

namespace {

std::string FindContentFolder(const std::string& requested, const char* argv0) {
    if (!requested.empty())
        return requested;
    // Next to an installed executable first, then the source tree it was built from.
    std::error_code ec;
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) {
        for (const auto& candidate :
             {exe.parent_path() / "content",
              exe.parent_path().parent_path() / "share" / "sculpture-idle" / "content"})
            if (std::filesystem::is_directory(candidate, ec))
                return candidate.string();
    }
    (void)argv0;
    return SCULPTURE_SOURCE_CONTENT_DIR;
}

int Fail(int code, const std::string& message) {
    std::cerr << "sculpture-idle: " << message << '\n';
    return code;
}

// The window: the game, the renderer showcase, or a window that only clears.
int RunOnScreen(const engine::CommandLine& options, const std::vector<engine::ScriptCommand>& script,
                const char* argv0) {
    engine::sdl::ScreenOptions screen;
    if (options.width > 0) {
        screen.width = options.width;
        screen.height = options.height;
    }
    screen.clearOnly = options.clearOnly;
    const bool game = !options.showcase && !options.clearOnly;
    if (game) {
        try {
            content::RegisterAll(FindContentFolder(options.contentDir, argv0));
            StateDump::Register();
        } catch (const content::ContentError& e) {
            return Fail(1, e.what());
        }
    }

#ifdef __EMSCRIPTEN__
    // A page runs its frames after main() has unwound: the window must outlive this call there.
    static engine::sdl::ScreenBackend backend;
#else
    engine::sdl::ScreenBackend backend;
#endif
    std::string error;
    if (!backend.Open(screen, error))
        return Fail(1, error);
    if (game) {
        // Only now that the window is open: the platform's folder is created when asked for.
        if (!options.dataDir.empty()) {
            engine::Application::persistentDataPath = options.dataDir;
        } else if (char* pref = SDL_GetPrefPath("Tovalin", "SculptureIdle")) {
            std::string path = pref;
            SDL_free(pref);
            while (path.size() > 1 && path.back() == '/')
                path.pop_back();
            engine::Application::persistentDataPath = path;
        } else {
            engine::Application::persistentDataPath = engine::DefaultDataDir();
        }
        engine::PlayerPrefs::Load();
        engine::SceneManager::LoadScene(0);
    } else if (options.showcase) {
        showcase::Build();
    }
    const int status =
        options.script.empty() ? backend.RunInteractive() : backend.RunScript(script, std::cout, std::cerr);
    // The scene goes before the program's statics: objects alive at exit (a canvas, a running
    // routine) must leave the registries they are in while those still exist.
    engine::Engine::Reset();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const engine::CommandLineParse parsed = engine::ParseCommandLine(args);
    if (!parsed.ok())
        return Fail(2, parsed.error + " (see --help)");
    const engine::CommandLine& options = parsed.options;
    if (options.help) {
        std::cout << engine::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "sculpture-idle " << engine::Application::version() << '\n';
        return 0;
    }

    // Everything that can be wrong with the request is found before anything runs, so that a
    // refused run leaves the data folder as it was.
    std::vector<engine::ScriptCommand> script;
    const bool scripted = options.headless || !options.script.empty();
    if (scripted) {
        std::string text;
        if (options.script.empty() || options.script == "-") {
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        } else {
            auto file = engine::Files::ReadAllText(options.script);
            if (!file)
                return Fail(2, "cannot read the script " + options.script);
            text = std::move(*file);
        }
        engine::ScriptParse parse = engine::ParseScript(text);
        if (!parse.ok())
            return Fail(2, "script " + parse.error);
        if (options.headless)
            for (const auto& c : parse.commands)
                if (c.kind == engine::ScriptCommand::Kind::Screenshot)
                    return Fail(2, "line " + std::to_string(c.line) +
                                       ": screenshot needs the on-screen backend; run without --headless");
        script = std::move(parse.commands);
    }
    if (options.headless && (options.showcase || options.clearOnly))
        return Fail(2, std::string(options.showcase ? "--showcase" : "--clear-only") +
                           " draws on screen; it cannot run with --headless");

    engine::Random::InitState(options.seed.value_or(
        options.headless
            ? 0u
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));

    if (!options.headless)
        return RunOnScreen(options, script, argv[0]);

    engine::Application::persistentDataPath =
        options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir;
    engine::Screen::width = options.width > 0 ? options.width : 1080;
    engine::Screen::height = options.height > 0 ? options.height : 1920;
    try {
        content::RegisterAll(FindContentFolder(options.contentDir, argv[0]));
    } catch (const content::ContentError& e) {
        return Fail(1, e.what());
    }

    StateDump::Register();
    engine::PlayerPrefs::Load();
    engine::SceneManager::LoadScene(0);
    engine::HeadlessBackend backend;
    const int status = backend.Run(script, std::cout, std::cerr);
    engine::Engine::Reset();
    return status;
}
