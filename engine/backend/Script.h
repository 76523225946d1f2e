#pragma once
// The automation script: one command a line, `#` starts a comment.
//   wait SECONDS | frames N | tap X Y | down X Y | move X Y | up X Y | click NAME | key NAME
//   pause | resume | focus 0|1 | quit | dump | screenshot FILE
// The whole script is parsed before anything runs, so a bad line stops the run before it has
// touched anything.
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

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    // Empty on success, else "line N: <the line>: <why>".
    std::string error;
    bool ok() const { return error.empty(); }
};

ScriptParse ParseScript(std::string_view text);

} // namespace engine
