#include "app/CommandLine.h"

#include "engine/core/Screen.h"
#include "engine/core/WallClock.h"
#include "engine/files/TextExcerpt.h"

#include <charconv>
#include <functional>
#include <string_view>

namespace app {

namespace {

std::string Quoted(std::string_view text) {
    return "'" + engine::TextExcerpt(text) + "'";
}

// A flag sets a switch; an option with a value reads it (and returns an error text, empty when
// the value is good).
struct Flag {
    std::string_view name;
    // A pointer to member rather than a reference, so that one constant table serves whichever
    // CommandLine is being filled.
    bool CommandLine::*field;
};
struct Valued {
    std::string_view name;
    // Called only with a value that exists and doesn't look like an option; it still has to deal
    // with an empty one.
    std::function<std::string(CommandLine&, const std::string&)> read;
};

// A path option: any value but the empty one, which says what the option wants.
std::string Path(std::string& into, const std::string& value, std::string_view option,
                 std::string_view what) {
    // An empty path in CommandLine means "not given" to the start-up code, so an explicit "" must
    // be refused here or it would silently pick the default.
    if (value.empty())
        return "option " + std::string(option) + " needs " + std::string(what);
    into = value;
    return {};
}

const Flag kFlags[] = {
    {"--headless", &CommandLine::headless},
    {"--help", &CommandLine::help},
    {"-h", &CommandLine::help},
    {"--version", &CommandLine::version},
    {"--clear-only", &CommandLine::clearOnly},
    {"--creative-hand", &CommandLine::creativeHand},
};

const Valued kValued[] = {
    {"--data-dir",
     [](CommandLine& o, const std::string& v) { return Path(o.dataDir, v, "--data-dir", "a folder"); }},
    {"--content",
     [](CommandLine& o, const std::string& v) { return Path(o.contentDir, v, "--content", "a folder"); }},
    {"--script",
     [](CommandLine& o, const std::string& v) { return Path(o.script, v, "--script", "a file or -"); }},
    {"--save-report",
     [](CommandLine& o, const std::string& v) { return Path(o.saveReport, v, "--save-report", "a file"); }},
    {"--seed",
     [](CommandLine& o, const std::string& v) {
         std::uint64_t seed = 0;
         // from_chars skips no spaces and takes no plus sign. "12a" parses as 12 but leaves p at
         // the 'a', and 18446744073709551616 sets ec to out of range, so both are refused.
         auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
         if (v.empty() || ec != std::errc() || p != v.data() + v.size())
             return "option --seed: " + Quoted(v) + " is not a whole number from 0 to 18446744073709551615";
         // Stored only once it is good. The field is optional because 0 is a valid seed and must
         // differ from no seed at all.
         o.seed = seed;
         return std::string();
     }},
    {"--now",
     [](CommandLine& o, const std::string& v) {
         o.now = engine::WallClock::ParseUtc(v);
         if (!o.now)
             return "option --now: " + Quoted(v) +
                    " is not a UTC time such as 2027-01-03T08:00:00Z (years 1970 to 2200)";
         return std::string();
     }},
    {"--size",
     [](CommandLine& o, const std::string& v) {
         if (!engine::Screen::ParseSize(v, o.width, o.height))
             return "option --size: " + Quoted(v) + " is not WIDTHxHEIGHT (16 to 16384 pixels)";
         return std::string();
     }},
};

// "-" alone means standard input; anything else that starts with a dash is taken for an option
// the user forgot to give a value before.
bool LooksLikeOption(const std::string& value) {
    // The length test lets "-" through for --script. A negative number such as "-5" after --seed
    // is stopped here, before its reader sees it.
    return value.size() > 1 && value[0] == '-';
}

} // namespace

CommandLineParse ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineParse result;
    CommandLine& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool known = false;
        for (const Flag& flag : kFlags)
            if (a == flag.name) {
                o.*flag.field = true;
                known = true;
            }
        for (const Valued& option : kValued) {
            if (known || a != option.name)
                continue;
            known = true;
            if (i + 1 >= args.size()) {
                result.error = "option " + a + " needs a value";
                return result;
            }
            const std::string& value = args[++i];
            if (LooksLikeOption(value)) {
                result.error = "option " + a + " needs a value, not the option " + Quoted(value) +
                               " (write ./" + engine::TextExcerpt(value) + " for a file of that name)";
                return result;
            }
            result.error = option.read(o, value);
            if (!result.ok())
                return result;
        }
        if (!known) {
            result.error = "unknown option " + Quoted(a);
            return result;
        }
    }
    if (o.creativeHand && o.clearOnly)
        result.error = "option --creative-hand goes with the game, not with --clear-only";
    return result;
}

std::string Usage() {
    return "usage: sculpture-idle [options]\n"
           "  --headless          run without a window on a virtual clock (automation, tests)\n"
           "  --data-dir DIR      folder for the saved game and preferences\n"
           "  --content DIR       folder of authored content (default: the installed content)\n"
           "  --seed N            seed of the random numbers\n"
           "  --size WxH          screen size in pixels (default 540x960 on screen, 1080x1920 headless)\n"
           "  --script FILE|-     automation script to run; - is standard input. With --headless and\n"
           "                      no --script, the script is read from standard input (end it with\n"
           "                      Ctrl-D on a terminal)\n"
           "  --now UTC           the wall clock reads this at start-up and runs on with the game's\n"
           "                      clock (such as 2027-01-03T08:00:00Z): two runs on one data folder\n"
           "                      can be hours apart without waiting\n"
           "  --save-report FILE  append a JSON line to FILE when the saved game loads, and when\n"
           "                      each save begins and ends\n"
           "  --clear-only        open a window that only clears (measurement baseline)\n"
           "  --creative-hand     show a hand that follows the pointer and presses with it, for\n"
           "                      capture videos (on screen only)\n"
           "  --help              this text\n"
           "  --version           the version\n"
           "script commands, one a line (# comments): wait SECONDS, frames N, tap X Y, down X Y,\n"
           "  move X Y, up X Y, click NAME, key NAME, pause, resume, focus 0|1, quit, dump,\n"
           "  screenshot FILE (on screen only)\n"
           "exit status: 0 done, 1 bad content or no display, 2 bad option or script line,\n"
           "  3 click on an unknown or inactive UI object\n";
}

} // namespace app
