// sculpture-showcase: the renderer showcase in a window, one scene that uses every feature of the
// renderer, run by hand or by an automation script as the game's own window is.
#include "engine/backend/ScriptFile.h"
#include "engine/backend/sdl/ScreenBackend.h"
#include "engine/core/Screen.h"
#include "engine/files/TextExcerpt.h"
#include "engine/runtime/Engine.h"
#include "tools/showcase/Showcase.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kProgram = "sculpture-showcase";

int Fail(int status, const std::string& message) {
    std::cerr << kProgram << ": " << message << '\n';
    return status;
}

const char* Usage() {
    return "usage: sculpture-showcase [options]\n"
           "  --size WxH          window size (default 540x960)\n"
           "  --script FILE|-     automation script to run; - is standard input\n"
           "  --help              this text\n"
           "script commands: those of sculpture-idle (see its --help); the showcase's button is\n"
           "  ShowcaseButton\n"
           "exit status: 0 done, 1 no display, 2 bad option or script line, 3 click on an unknown\n"
           "  or inactive UI object\n";
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    engine::sdl::ScreenOptions screen;
    screen.title = "Sculpture Idle: renderer showcase";
    std::string script;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            std::cout << Usage();
            return 0;
        }
        if (a != "--size" && a != "--script")
            return Fail(2, "unknown option '" + engine::TextExcerpt(a) + "' (see --help)");
        if (i + 1 >= args.size() || (args[i + 1].size() > 1 && args[i + 1][0] == '-'))
            return Fail(2, "option " + a + " needs a value");
        const std::string& value = args[++i];
        if (a == "--size" && !engine::Screen::ParseSize(value, screen.width, screen.height))
            return Fail(2, "option --size: '" + engine::TextExcerpt(value) +
                               "' is not WIDTHxHEIGHT (16 to 16384 pixels)");
        if (a == "--script")
            script = value;
    }

    std::vector<engine::ScriptCommand> commands;
    if (!script.empty()) {
        engine::ScriptLoad load = engine::LoadScript(script, std::cin);
        if (!load.ok())
            return Fail(2, load.error);
        if (const std::string problem = engine::ScreenshotProblem(load.commands); !problem.empty())
            return Fail(2, problem);
        commands = std::move(load.commands);
    }

    engine::sdl::ScreenBackend backend;
    std::string error;
    if (!backend.Open(screen, error))
        return Fail(1, error);
    showcase::Build();
    const int status =
        script.empty() ? backend.RunInteractive() : backend.RunScript(commands, std::cout, std::cerr);
    // The scene goes before the program's statics.
    engine::Engine::Reset();
    return status;
}
