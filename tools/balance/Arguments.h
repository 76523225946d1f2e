#pragma once
// The command line of sculpture-balance.
#include "tools/balance/Overrides.h"
#include "tools/balance/Simulator.h"

#include <string>
#include <vector>

namespace balance {

struct Arguments {
    Options options;
    // Where the SVG plot goes; empty: no plot.
    std::string svgPath;
    // Where the run's JSON document goes (RunJson.h); "-" for standard output, in place of the
    // table; empty: none.
    std::string jsonPath;
    // Content values tried in place of the content folder's, in the order given.
    std::vector<Override> overrides;
    bool help = false;
    // Set when the command line cannot be used; says why.
    std::string error;
};

Arguments ParseArguments(const std::vector<std::string>& args);
// A play time: a number of seconds, minutes or hours ("90s", "15m", "1.5h"); a bare number is
// minutes. Negative when the text is not one.
double ParseDuration(const std::string& text);
const char* Usage();

} // namespace balance
