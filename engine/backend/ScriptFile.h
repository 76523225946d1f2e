#pragma once
// An automation script read whole before it runs, from a file or from standard input, as the
// programs that take `--script FILE|-` read it.
#include "engine/backend/Script.h"

#include <istream>
#include <string>
#include <vector>

namespace engine {

struct ScriptLoad {
    std::vector<ScriptCommand> commands;
    // Empty on success, else one line: "cannot read the script FILE: why", "the script on
    // standard input holds more than N bytes", or "script line N: ...".
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads the script at `path` ("-" reads `input`), at most ScriptLimits::kMaxScriptBytes, and
// parses it whole.
ScriptLoad LoadScript(const std::string& path, std::istream& input);
// The first screenshot line whose file cannot be written, as "line N: screenshot FILE: why";
// empty when every screenshot can be.
std::string ScreenshotProblem(const std::vector<ScriptCommand>& commands);

} // namespace engine
