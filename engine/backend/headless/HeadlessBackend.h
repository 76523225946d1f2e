#pragma once
// The backend without a window: a virtual clock at 60 frames per second, input only from the
// automation script, nothing drawn.
#include "engine/backend/ScriptRunner.h"

namespace engine {

class HeadlessBackend : public ScriptFrontend {
public:
    void Frame() override;
    bool Screenshot(const std::string& path, std::ostream& err) override;
    bool CanScreenshot() const override { return false; }

    // Runs the script (quit notifications at its end) and returns the exit code.
    int Run(const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err);
};

} // namespace engine
