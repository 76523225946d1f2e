#include "engine/backend/ScriptFile.h"

#include "engine/backend/ScriptRunner.h"
#include "engine/files/Files.h"
#include "engine/files/TextExcerpt.h"

namespace engine {

ScriptLoad LoadScript(const std::string& path, std::istream& input) {
    ScriptLoad load;
    std::string text;
    if (path == "-") {
        char buffer[64 * 1024];
        while (input.read(buffer, sizeof(buffer)) || input.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(input.gcount()));
            if (text.size() > ScriptLimits::kMaxScriptBytes) {
                load.error = "the script on standard input holds more than " +
                             std::to_string(ScriptLimits::kMaxScriptBytes) + " bytes";
                return load;
            }
        }
    } else {
        Files::ReadResult file = Files::Read(path, ScriptLimits::kMaxScriptBytes);
        if (!file.ok()) {
            load.error = "cannot read the script " + TextExcerpt(path, 200) + ": " + file.error;
            return load;
        }
        text = std::move(file.text);
    }
    ScriptParse parse = ParseScript(text);
    if (!parse.ok()) {
        load.error = "script " + parse.error;
        return load;
    }
    load.commands = std::move(parse.commands);
    return load;
}

std::string ScreenshotProblem(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        if (c.kind != ScriptCommand::Kind::Screenshot)
            continue;
        if (const std::string problem = ScriptRunner::ScreenshotFolderProblem(c.text); !problem.empty())
            return "line " + std::to_string(c.line) + ": screenshot " + TextExcerpt(c.text, 200) + ": " +
                   problem;
    }
    return {};
}

} // namespace engine
