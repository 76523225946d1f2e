/*
 * Turns script text into a list of commands, stopping at the first bad line. ParseScript cuts out
 * one line at a time, strips its comment and outer blanks, splits it into words and picks a branch
 * by the first word. The branches check arguments through the shared lambdas and fill one
 * ScriptCommand, which is appended only if it passed. After an error the commands from earlier
 * lines are still in the result, so ok() has to be checked before they are run.
 */
#include "engine/backend/Script.h"

#include "engine/files/TextExcerpt.h"

#include <charconv>
#include <cmath>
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
} // namespace

ScriptParse ParseScript(std::string_view text) {
    ScriptParse result;
    int lineNumber = 0;
    std::size_t start = 0;
    // With <= an empty text still makes one pass, as a single empty line. The checks of end
    // against text.size() are what end the loop after the last line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        std::string_view line = raw;
        // Cuts at the first '#' wherever it stands, so a name given to click or screenshot cannot
        // contain one.
        if (auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) {
            if (end == text.size())
                break;
            continue;
        }
        // Only records the message; each caller still has to leave the parse. It quotes raw rather
        // than line, so the comment is part of the excerpt.
        auto fail = [&](std::string_view why) {
            std::ostringstream msg;
            msg << "line " << lineNumber << ": " << TextExcerpt(Trim(raw)) << ": " << why;
            result.error = msg.str();
        };
        // Measures the raw line, with its indentation and comment. Lines holding nothing but a
        // comment have been skipped by now and may be longer.
        if (raw.size() > ScriptLimits::kMaxLineBytes) {
            fail("longer than " + std::to_string(ScriptLimits::kMaxLineBytes) + " characters");
            return result;
        }
        const auto words = Words(line);
        // words[0] exists because the trimmed line is not empty here.
        const std::string_view verb = words[0];
        const std::size_t args = words.size() - 1;
        ScriptCommand c{};
        c.line = lineNumber;
        using K = ScriptCommand::Kind;

        auto point = [&](K kind) {
            double x, y;
            const auto inRange = [](double v) { return std::fabs(v) <= ScriptLimits::kMaxCoordinate; };
            // fail returns nothing, so the comma supplies the false that the lambda returns. The
            // argument count is tested first, which keeps words[1] and words[2] in bounds.
            if (args != 2 || !ParseNumber(words[1], x) || !ParseNumber(words[2], y) || !inRange(x) ||
                !inRange(y))
                return fail("expected two pixel coordinates X Y, each from -16384 to 16384"), false;
            c.kind = kind;
            c.point = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        };
        auto bare = [&](K kind) {
            if (args != 0)
                return fail("takes no arguments"), false;
            c.kind = kind;
            return true;
        };
        // The rest of the line after the verb, so that names with spaces work.
        auto rest = [&]() { return Trim(line.substr(verb.size())); };

        bool ok = true;
        if (verb == "wait") {
            if (args != 1 || !ParseNumber(words[1], c.seconds) || c.seconds < 0 ||
                c.seconds > ScriptLimits::kMaxWaitSeconds)
                ok = (fail("expected a number of seconds from 0 to 1000000"), false);
            c.kind = K::Wait;
        } else if (verb == "frames") {
            if (args != 1 || !ParseInteger(words[1], c.count) || c.count < 0 ||
                c.count > ScriptLimits::kMaxFrames)
                ok = (fail("expected a whole number of frames from 0 to 60000000"), false);
            c.kind = K::Frames;
        } else if (verb == "tap") {
            ok = point(K::Tap);
        } else if (verb == "down") {
            ok = point(K::Down);
        } else if (verb == "move") {
            ok = point(K::Move);
        } else if (verb == "up") {
            ok = point(K::Up);
        } else if (verb == "click") {
            c.kind = K::Click;
            // Blanks inside the name are kept as written, so "click Buy  All" looks for a name
            // with two spaces.
            c.text = std::string(rest());
            if (c.text.empty())
                ok = (fail("expected the name of a UI object"), false);
        } else if (verb == "key") {
            c.kind = K::Key;
            // A wrong number of arguments becomes KeyCode::None too, so it shares the error for an
            // unknown key name.
            c.key = args == 1 ? Input::KeyFromName(words[1]) : KeyCode::None;
            if (c.key == KeyCode::None)
                ok = (fail("expected a key name such as Escape, Space, A or Alpha1"), false);
        } else if (verb == "pause") {
            ok = bare(K::Pause);
        } else if (verb == "resume") {
            ok = bare(K::Resume);
        } else if (verb == "focus") {
            c.kind = K::Focus;
            if (args != 1 || (words[1] != "0" && words[1] != "1"))
                ok = (fail("expected focus 0 or focus 1"), false);
            else
                c.flag = words[1] == "1";
        } else if (verb == "quit") {
            ok = bare(K::Quit);
        } else if (verb == "dump") {
            ok = bare(K::Dump);
        } else if (verb == "screenshot") {
            c.kind = K::Screenshot;
            c.text = std::string(rest());
            if (c.text.empty())
                ok = (fail("expected a file name"), false);
        } else {
            ok = (fail("unknown command"), false);
        }
        if (!ok)
            return result;
        result.commands.push_back(std::move(c));
        if (end == text.size())
            break;
    }
    return result;
}

} // namespace engine
