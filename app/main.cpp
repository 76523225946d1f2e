// sculpture-idle: the game. On screen by default; --headless runs it on a virtual clock for
// automation. Every option is described by --help.
#include "content/builders/Content.h"
#include "engine/backend/CommandLine.h"
#include "engine/backend/Script.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/files/Files.h"
#include "engine/prefs/PlayerPrefs.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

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
    if (options.headless) {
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
        for (const auto& c : parse.commands)
            if (c.kind == engine::ScriptCommand::Kind::Screenshot)
                return Fail(2, "line " + std::to_string(c.line) +
                                   ": screenshot needs the on-screen backend; run without --headless");
        script = std::move(parse.commands);
    } else if (!options.script.empty()) {
        return Fail(2, "--script needs --headless until the on-screen backend runs scripts");
    }

    engine::Application::persistentDataPath =
        options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir;
    engine::Screen::width = options.width > 0 ? options.width : 1080;
    engine::Screen::height = options.height > 0 ? options.height : 1920;
    engine::Random::InitState(options.seed.value_or(
        options.headless
            ? 0u
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));

    try {
        content::RegisterAll(FindContentFolder(options.contentDir, argv[0]));
    } catch (const content::ContentError& e) {
        return Fail(1, e.what());
    }

    if (!options.headless)
        return Fail(1, "cannot open a display: the on-screen backend is not available; run with --headless");

    engine::PlayerPrefs::Load();
    engine::SceneManager::LoadScene(0);
    engine::HeadlessBackend backend;
    return backend.Run(script, std::cout, std::cerr);
}
