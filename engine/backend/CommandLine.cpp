/*
 * Turns the argument list into options, and builds the help text and the default data folder.
 * ParseCommandLine reads the arguments once from left to right and returns at the first bad one
 * with a message in result.error. Options read before that point stay filled in, so a caller has
 * to look at the error before using them. When an option is repeated, the later value replaces the
 * earlier one.
 */
#include "engine/backend/CommandLine.h"

#include <charconv>
#include <cstdlib>

namespace engine {

namespace {
// Each number must use up its whole side of the first 'x': "540x960" gives 540 and 960, while
// "540x", "540x960px" and "8x960" fail. w and h may already have been written when this returns
// false, so they count only on success.
bool ParseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos)
        return false;
    const char* b = s.data();
    auto r1 = std::from_chars(b, b + x, w);
    auto r2 = std::from_chars(b + x + 1, b + s.size(), h);
    return r1.ec == std::errc() && r1.ptr == b + x && r2.ec == std::errc() && r2.ptr == b + s.size() &&
           w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
}
} // namespace

CommandLineParse ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineParse result;
    CommandLine& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and steps i past it, so the loop does not read it
        // again as an option. It does not look at what it takes: "--script --headless" makes
        // "--headless" the script name. On false the error is already set and the caller only has
        // to return.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                result.error = "option " + a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--showcase") {
            o.showcase = true;
        } else if (a == "--clear-only") {
            o.clearOnly = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir))
                return result;
            // An argument can be present and still empty, as with --data-dir "", which value()
            // lets through. The comma expression stores the message first and then returns result.
            if (o.dataDir.empty())
                return result.error = "option --data-dir needs a folder", result;
        } else if (a == "--content") {
            if (!value(o.contentDir))
                return result;
            if (o.contentDir.empty())
                return result.error = "option --content needs a folder", result;
        } else if (a == "--script") {
            if (!value(o.script))
                return result;
            if (o.script.empty())
                return result.error = "option --script needs a file or -", result;
        } else if (a == "--seed") {
            if (!value(v))
                return result;
            std::uint64_t seed = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            // The end pointer must reach the end of the text, or "12abc" would pass as 12. A minus
            // sign fails because seed is unsigned, and a number beyond 64 bits fails with a range
            // error.
            if (ec != std::errc() || p != v.data() + v.size())
                return result.error = "option --seed: '" + v + "' is not a non-negative integer", result;
            o.seed = seed;
        } else if (a == "--size") {
            if (!value(v))
                return result;
            if (!ParseSize(v, o.width, o.height))
                return result.error = "option --size: '" + v + "' is not WIDTHxHEIGHT (16 to 16384 pixels)",
                       result;
        } else {
            result.error = "unknown option " + a;
            return result;
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (o.showcase && o.clearOnly)
        result.error = "options --showcase and --clear-only exclude each other";
    return result;
}

std::string Usage() {
    return "usage: sculpture-idle [options]\n"
           "  --headless          run without a window on a virtual clock (automation, tests)\n"
           "  --data-dir DIR      folder for the saved game and preferences\n"
           "  --content DIR       folder of authored content (default: the installed content)\n"
           "  --seed N            seed of the random numbers\n"
           "  --size WxH          screen size in pixels (default 540x960 on screen, 1080x1920 headless)\n"
           "  --script FILE|-     automation script to run (headless: standard input when not given)\n"
           "  --showcase          open the renderer showcase instead of the game\n"
           "  --clear-only        open a window that only clears (measurement baseline)\n"
           "  --help              this text\n"
           "  --version           the version\n"
           "script commands, one a line (# comments): wait SECONDS, frames N, tap X Y, down X Y,\n"
           "  move X Y, up X Y, click NAME, key NAME, pause, resume, focus 0|1, quit, dump,\n"
           "  screenshot FILE (on screen only)\n";
}

// A variable that is set but empty counts as unset and the next choice is tried, down to the
// current directory. With only HOME=/home/user the base is /home/user/.local/share. This just
// builds the path; it creates no folder.
std::string DefaultDataDir() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        base = ".";
    return base + "/Tovalin/SculptureIdle";
}

} // namespace engine
