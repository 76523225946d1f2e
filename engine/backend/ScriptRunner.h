#pragma once
// Runs a parsed automation script against the engine, through whichever backend is showing
// the game. Frames last 1/60 s of game time.
#include "engine/backend/Script.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace engine {

class ScriptFrontend {
public:
    virtual ~ScriptFrontend() = default;
    // Runs one frame of 1/60 s (and shows it, on screen).
    virtual void Frame() = 0;
    // Writes a PNG of the last frame; false with a message on `err` when it cannot.
    virtual bool Screenshot(const std::string& path, std::ostream& err) = 0;
    virtual bool CanScreenshot() const = 0;
};

struct ScriptOutcome {
    int exitCode = 0;
    bool quit = false; // the run ended with quit notifications
};

class ScriptRunner {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // Exit codes: 0 done, 2 a command that cannot run here (a screenshot into a folder that is
    // not there, or that cannot be written), 3 a click on an unknown or
    // inactive UI object. Ends with quit notifications when the script ends or says quit.
    static ScriptOutcome Run(const std::vector<ScriptCommand>& commands, ScriptFrontend& frontend,
                             std::ostream& out, std::ostream& err);
    // Frames that `wait SECONDS` runs.
    static long long FramesFor(double seconds);
    // Why a screenshot cannot be written to `path`: its folder is missing or is not a folder
    // (screenshots never make folders); empty when it can.
    static std::string ScreenshotFolderProblem(const std::string& path);
};

} // namespace engine
