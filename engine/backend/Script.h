#pragma once
// The automation script: one command a line, `#` starts a comment; a UTF-8 byte-order mark at
// the start is skipped.
//   wait SECONDS | frames N | tap X Y | down X Y | move X Y | up X Y | click NAME | key NAME
//   pause | resume | focus 0|1 | quit | dump | screenshot FILE
// The whole script is parsed before anything runs, so a bad line stops the run before it has
// touched anything. Numbers are bounded (see the limits below), so that no command can
// overflow the clock or the screen's coordinates.
#include "engine/input/Input.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Frames,
        Tap,
        Down,
        Move,
        Up,
        Click,
        Key,
        Pause,
        Resume,
        Focus,
        Quit,
        Dump,
        Screenshot
    };
    Kind kind;
    int line = 0;
    double seconds = 0;
    long long count = 0;
    Vector2 point{0, 0};
    std::string text; // click name, screenshot file
    KeyCode key = KeyCode::None;
    bool flag = false; // focus
};

struct ScriptLimits {
    static constexpr double kMaxWaitSeconds = 1'000'000; // about eleven and a half days
    static constexpr long long kMaxFrames = 60'000'000;  // the same at 60 frames per second
    static constexpr double kMaxCoordinate = 16384;      // pixels, either sign
    static constexpr std::size_t kMaxLineBytes = 4096;
    static constexpr std::size_t kMaxScriptBytes = 64 * 1024 * 1024;
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    // Empty on success, else "line N: <the start of the line>: <why>", with control bytes
    // of the line escaped.
    std::string error;
    bool ok() const { return error.empty(); }
};

ScriptParse ParseScript(std::string_view text);

} // namespace engine
