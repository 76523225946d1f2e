/*
 * Lets a script drive the engine with no display: each frame is one Engine::Tick of fixed length,
 * so game time does not depend on real time.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"

#include <ostream>

namespace engine {

void HeadlessBackend::Frame() {
    Engine::Tick(ScriptRunner::kFrameSeconds);
}

bool HeadlessBackend::Screenshot(const std::string& /*path*/, std::ostream& err) {
    err << "screenshot needs the on-screen backend; run without --headless\n";
    return false;
}

int HeadlessBackend::Run(const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err) {
    // Set before the first command and cleared whatever exit code the script returns.
    Application::isPlaying = true;
    const ScriptOutcome outcome = ScriptRunner::Run(commands, *this, out, err);
    Application::isPlaying = false;
    return outcome.exitCode;
}

} // namespace engine
