#include "tools/balance/Arguments.h"

#include <charconv>
#include <cmath>

namespace balance {

namespace {

// The longest play time a run accepts: a day.
constexpr double kMostSeconds = 24.0 * 3600.0;
// The casual bot's limits: days, sessions a day (spread from 08:00 to 22:00), and a session
// that ends before the next one begins.
constexpr int kMostDays = 60;
constexpr int kMostSessions = 24;

bool WholeNumber(const std::string& text, int low, int high, int& into) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    into = value;
    return true;
}

} // namespace

const char* Usage() {
    return "usage: sculpture-balance [--strategy active|idle|casual] [--time DURATION] [--seed N]\n"
           "                         [--days N] [--sessions N] [--session DURATION]\n"
           "                         [--svg FILE] [--json FILE] [--content DIR] [--set FILE.FIELD=VALUE "
           "...]\n"
           "                         [--data-dir DIR] [--log]\n"
           "\n"
           "Plays the game headless on the virtual clock with a bot, from a new player's first\n"
           "launch, and prints the milestones table (and, for the active bot, the pacing goals).\n"
           "\n"
           "  --strategy active   taps 3 times a second; buys the next map, a merge, or the\n"
           "                      cheaper of a part and an income upgrade whenever it can (default)\n"
           "  --strategy idle     never taps; checks in once a minute and buys what it can\n"
           "  --strategy casual   comes back --sessions times a day (default 3, from 08:00 to\n"
           "                      22:00) for --session each (default 8m), over --days (default\n"
           "                      10), and plays like the active bot; the welcome-back window pays\n"
           "                      for each gap (doubled when a video is ready)\n"
           "  --time DURATION     play time from the game scene's first frame: 90s, 15m, 2h;\n"
           "                      a bare number is minutes (default 15m, at most 24h)\n"
           "  --seed N            seeds the game's random numbers and the ad network (default 1)\n"
           "  --svg FILE          writes a plot of coins, income, part levels, purchases and ads\n"
           "  --json FILE         writes the run as one JSON document: milestones, pacing goals\n"
           "                      with their figures, totals and the final state (- for standard\n"
           "                      output, in place of the table)\n"
           "  --content DIR       another content folder (default: the shipped one)\n"
           "  --set FILE.FIELD=VALUE\n"
           "                      tries another value for one field of a content file, on a private\n"
           "                      copy of the content; repeatable. FILE is relative to the content\n"
           "                      folder; FIELD takes .name for a member and [N] for an element;\n"
           "                      VALUE is JSON. Sculptures/Rings_0.json._partsCountToMerge=2,\n"
           "                      Configs/GameConfig.json._levelsUnlockCost[0]=9000\n"
           "  --data-dir DIR      keep the run's data folder there (must be empty or absent)\n"
           "  --log               the engine log on standard error\n"
           "\n"
           "The table goes to standard output; the speed of the run to standard error.\n";
}

// Gives seconds, or -1 for text it cannot read: "1.5h" is 1.5 × 3600 = 5400. Zero is a valid
// result here, and it is ParseArguments that refuses it as a play time.
double ParseDuration(const std::string& text) {
    if (text.empty())
        return -1;
    // Minutes unless a suffix says otherwise, which is why the 'm' case only drops its letter.
    double scale = 60.0;
    std::string number = text;
    switch (text.back()) {
    case 's':
        scale = 1.0;
        number.pop_back();
        break;
    case 'm':
        number.pop_back();
        break;
    case 'h':
        scale = 3600.0;
        number.pop_back();
        break;
    default:
        break;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars stops at the first character it cannot use, so `end` must be the end of the text:
    // "5x" stops at the x. It also accepts "nan", "inf" and "-5", which the last two tests refuse.
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(value) || value < 0)
        return -1;
    return value * scale;
}

Arguments ParseArguments(const std::vector<std::string>& args) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                parsed.error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
        } else if (arg == "--log") {
            parsed.options.log = true;
        } else if (arg == "--strategy") {
            if (!value(text))
                break;
            if (text == "active") {
                parsed.options.strategy = Strategy::Active;
            } else if (text == "idle") {
                parsed.options.strategy = Strategy::Idle;
            } else if (text == "casual") {
                parsed.options.strategy = Strategy::Casual;
            } else {
                parsed.error = "--strategy: expected active, idle or casual, found \"" + text + "\"";
                break;
            }
        } else if (arg == "--days" || arg == "--sessions") {
            if (!value(text))
                break;
            const bool days = arg == "--days";
            const int most = days ? kMostDays : kMostSessions;
            if (!WholeNumber(text, 1, most, days ? parsed.options.days : parsed.options.sessionsPerDay)) {
                parsed.error = arg + ": expected a whole number from 1 to " + std::to_string(most) +
                               ", found \"" + text + "\"";
                break;
            }
        } else if (arg == "--session") {
            if (!value(text))
                break;
            const double seconds = ParseDuration(text);
            if (seconds <= 0) {
                parsed.error = "--session: expected a play time above 0, such as 8m; found \"" + text + "\"";
                break;
            }
            parsed.options.sessionSeconds = seconds;
        } else if (arg == "--time") {
            if (!value(text))
                break;
            const double seconds = ParseDuration(text);
            if (seconds <= 0 || seconds > kMostSeconds) {
                parsed.error = "--time: expected a play time above 0 and at most 24h, such as 90s, 15m or "
                               "2h; found \"" +
                               text + "\"";
                break;
            }
            parsed.options.playSeconds = seconds;
        } else if (arg == "--seed") {
            if (!value(text))
                break;
            std::uint64_t seed = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
                parsed.error = "--seed: expected a whole number of 0 or more, found \"" + text + "\"";
                break;
            }
            parsed.options.seed = seed;
        } else if (arg == "--svg") {
            if (!value(parsed.svgPath))
                break;
        } else if (arg == "--json") {
            if (!value(parsed.jsonPath))
                break;
        } else if (arg == "--set") {
            if (!value(text))
                break;
            std::optional<Override> o = ParseOverride(text, parsed.error);
            if (!o)
                break;
            parsed.overrides.push_back(std::move(*o));
        } else if (arg == "--content") {
            if (!value(parsed.options.contentDir))
                break;
        } else if (arg == "--data-dir") {
            if (!value(parsed.options.dataDir))
                break;
        } else {
            parsed.error = "unknown option \"" + arg + "\"";
            break;
        }
    }
    if (parsed.error.empty()) {
        // Each session ends (the loading screen included) a minute before the next begins.
        const int n = parsed.options.sessionsPerDay;
        const double apart = n > 1 ? 14.0 * 3600.0 / (n - 1) : 24.0 * 3600.0;
        const double room = std::min(apart, 10.0 * 3600.0) - 60.0;
        if (parsed.options.sessionSeconds > room)
            parsed.error = "--session: " + std::to_string(n) + " sessions a day leave room for at most " +
                           std::to_string(static_cast<int>(room / 60.0)) + " minutes each";
    }
    return parsed;
}

} // namespace balance
