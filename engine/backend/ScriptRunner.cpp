#include "engine/backend/ScriptRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/files/TextExcerpt.h"
#include "engine/runtime/Engine.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <ostream>

namespace engine {

long long ScriptRunner::FramesFor(double seconds) {
    // Rounds up, so a wait is not cut short: 0.51 s is 30.6 frames and runs 31. The small
    // subtraction stops a product that rounding left just above a whole number from costing an
    // extra frame.
    return static_cast<long long>(std::ceil(seconds * 60.0 - 1e-6));
}

std::string ScriptRunner::ScreenshotFolderProblem(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        return {};
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status))
        return "the folder " + TextExcerpt(folder.string(), 200) + " does not exist";
    if (!fs::is_directory(status))
        return TextExcerpt(folder.string(), 200) + " is not a folder";
    return {};
}

ScriptOutcome ScriptRunner::Run(const std::vector<ScriptCommand>& commands, ScriptFrontend& frontend,
                                std::ostream& out, std::ostream& err) {
    using K = ScriptCommand::Kind;
    auto frames = [&](long long n) {
        for (long long i = 0; i < n && !Application::quitRequested(); ++i)
            frontend.Frame();
    };
    for (const ScriptCommand& c : commands) {
        if (Application::quitRequested())
            break;
        switch (c.kind) {
        case K::Wait:
            frames(FramesFor(c.seconds));
            break;
        case K::Frames:
            frames(c.count);
            break;
        case K::Tap:
            Input::QueuePointerDown(c.point);
            Input::QueuePointerUp(c.point);
            frames(2);
            break;
        case K::Down:
            Input::QueuePointerDown(c.point);
            frames(1);
            break;
        case K::Move:
            Input::QueuePointerMove(c.point);
            frames(1);
            break;
        case K::Up:
            Input::QueuePointerUp(c.point);
            frames(1);
            break;
        case K::Click: {
            auto centre = Automation::LocateUi(c.text);
            if (!centre) {
                err << "line " << c.line << ": click " << TextExcerpt(c.text)
                    << ": no active UI object with that name\n";
                return {3, false};
            }
            Input::QueuePointerDown(*centre);
            Input::QueuePointerUp(*centre);
            frames(2);
            break;
        }
        case K::Key:
            Input::QueueKey(c.key, true);
            Input::QueueKey(c.key, false);
            frames(2);
            break;
        case K::Pause:
            Engine::PostPause(true);
            Engine::FlushPlatformEvents();
            break;
        case K::Resume:
            Engine::PostPause(false);
            Engine::FlushPlatformEvents();
            break;
        case K::Focus:
            Engine::PostFocus(c.flag);
            Engine::FlushPlatformEvents();
            break;
        case K::Quit:
            Engine::Quit();
            return {0, true};
        case K::Dump:
            out << Automation::Dump().dump() << '\n' << std::flush;
            break;
        case K::Screenshot:
            if (const std::string problem = ScreenshotFolderProblem(c.text); !problem.empty()) {
                err << "line " << c.line << ": screenshot " << TextExcerpt(c.text, 200) << ": " << problem
                    << '\n';
                return {2, false};
            }
            if (!frontend.Screenshot(c.text, err))
                return {2, false};
            break;
        }
    }
    Engine::Quit();
    return {0, true};
}

} // namespace engine
