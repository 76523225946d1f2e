#pragma once
// The executable's options. There is one set for both backends; see Usage().
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool clearOnly = false;    // a window that only clears (start-up and memory baseline)
    bool creativeHand = false; // the hand that shows taps, for capture videos
    std::string dataDir;
    std::string contentDir;
    std::optional<std::uint64_t> seed;
    int width = 0;
    int height = 0;
    std::string script;     // file, "-" for standard input, empty for none
    std::string saveReport; // file that each save reports to, empty for none
    // The wall clock's reading at start-up (UTC); unset: the system clock.
    std::optional<std::chrono::system_clock::time_point> now;
};

struct CommandLineParse {
    CommandLine options;
    std::string error; // names the offending option or value
    bool ok() const { return error.empty(); }
};

CommandLineParse ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

} // namespace app
