#include "engine/backend/Script.h"

#include "engine/files/TextExcerpt.h"

#include <charconv>
#include <cmath>
#include <span>
#include <sstream>

namespace engine {

namespace {
// Dropping '\r' as well lets scripts with Windows line endings parse.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Runs of blanks count as one separator, so no word is empty. The words are views into s and must
// not outlive its text.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            ++j;
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool ParseNumber(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan", which isfinite turns away; the end pointer check
    // rejects trailing text such as "5s".
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ParseInteger(std::string_view s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// One line of a script split for its command: the words after the verb, and the rest of the
// line after it as written (so that names with spaces work).
struct Arguments {
    std::span<const std::string_view> words;
    std::string_view rest;
};

// A command's reader fills in its arguments; it returns why they are wrong, or nullptr. A new
// command is a reader and a line in kCommands (and a case in ScriptRunner).
using Reader = const char* (*)(const Arguments&, ScriptCommand&);

const char* NoArguments(const Arguments& a, ScriptCommand&) {
    return a.words.empty() ? nullptr : "takes no arguments";
}

const char* SecondsToWait(const Arguments& a, ScriptCommand& c) {
    if (a.words.size() != 1 || !ParseNumber(a.words[0], c.seconds) || c.seconds < 0 ||
        c.seconds > ScriptLimits::kMaxWaitSeconds)
        return "expected a number of seconds from 0 to 1000000";
    return nullptr;
}

const char* FrameCount(const Arguments& a, ScriptCommand& c) {
    if (a.words.size() != 1 || !ParseInteger(a.words[0], c.count) || c.count < 0 ||
        c.count > ScriptLimits::kMaxFrames)
        return "expected a whole number of frames from 0 to 60000000";
    return nullptr;
}

const char* PixelPoint(const Arguments& a, ScriptCommand& c) {
    double x, y;
    const auto inRange = [](double v) { return std::fabs(v) <= ScriptLimits::kMaxCoordinate; };
    if (a.words.size() != 2 || !ParseNumber(a.words[0], x) || !ParseNumber(a.words[1], y) || !inRange(x) ||
        !inRange(y))
        return "expected two pixel coordinates X Y, each from -16384 to 16384";
    c.point = {static_cast<float>(x), static_cast<float>(y)};
    return nullptr;
}

const char* RestOfLine(const Arguments& a, ScriptCommand& c, const char* whenEmpty) {
    c.text = std::string(a.rest);
    return c.text.empty() ? whenEmpty : nullptr;
}

const char* UiName(const Arguments& a, ScriptCommand& c) {
    return RestOfLine(a, c, "expected the name of a UI object");
}

const char* KeyName(const Arguments& a, ScriptCommand& c) {
    c.key = a.words.size() == 1 ? Input::KeyFromName(a.words[0]) : KeyCode::None;
    return c.key == KeyCode::None ? "expected a key name such as Escape, Space, A or Alpha1" : nullptr;
}

const char* FocusFlag(const Arguments& a, ScriptCommand& c) {
    if (a.words.size() != 1 || (a.words[0] != "0" && a.words[0] != "1"))
        return "expected focus 0 or focus 1";
    c.flag = a.words[0] == "1";
    return nullptr;
}

const char* FileName(const Arguments& a, ScriptCommand& c) {
    return RestOfLine(a, c, "expected a file name");
}

struct CommandEntry {
    std::string_view verb;
    ScriptCommand::Kind kind;
    Reader read;
};

using K = ScriptCommand::Kind;
constexpr CommandEntry kCommands[] = {
    {"wait", K::Wait, SecondsToWait}, {"frames", K::Frames, FrameCount},
    {"tap", K::Tap, PixelPoint},      {"down", K::Down, PixelPoint},
    {"move", K::Move, PixelPoint},    {"up", K::Up, PixelPoint},
    {"click", K::Click, UiName},      {"key", K::Key, KeyName},
    {"pause", K::Pause, NoArguments}, {"resume", K::Resume, NoArguments},
    {"focus", K::Focus, FocusFlag},   {"quit", K::Quit, NoArguments},
    {"dump", K::Dump, NoArguments},   {"screenshot", K::Screenshot, FileName},
};

const CommandEntry* FindCommand(std::string_view verb) {
    for (const CommandEntry& entry : kCommands)
        if (entry.verb == verb)
            return &entry;
    return nullptr;
}
} // namespace

ScriptParse ParseScript(std::string_view text) {
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of the
    // first command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    ScriptParse result;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        std::string_view line = raw;
        if (auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) {
            if (end == text.size())
                break;
            continue;
        }
        auto fail = [&](std::string_view why) {
            std::ostringstream msg;
            msg << "line " << lineNumber << ": " << TextExcerpt(Trim(raw)) << ": " << why;
            result.error = msg.str();
            return result;
        };
        if (raw.size() > ScriptLimits::kMaxLineBytes)
            return fail("longer than " + std::to_string(ScriptLimits::kMaxLineBytes) + " characters");
        const auto words = Words(line);
        const CommandEntry* entry = FindCommand(words[0]);
        if (!entry)
            return fail("unknown command");
        ScriptCommand c{};
        c.line = lineNumber;
        c.kind = entry->kind;
        const Arguments arguments{std::span(words).subspan(1), Trim(line.substr(words[0].size()))};
        if (const char* why = entry->read(arguments, c))
            return fail(why);
        result.commands.push_back(std::move(c));
        if (end == text.size())
            break;
    }
    return result;
}

} // namespace engine
