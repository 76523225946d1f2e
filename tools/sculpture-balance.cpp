// sculpture-balance: plays the game with a bot and shows how it paces. Options: --help.
#include "tools/balance/Arguments.h"
#include "tools/balance/Report.h"
#include "tools/balance/SvgPlot.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

// Returns 2 for bad arguments or a plot file that can't be opened, 1 when the simulation or the
// writing fails, and 0 otherwise. Messages go to stderr, so stdout carries just the table or the
// usage text.
int main(int argc, char** argv) {
    const balance::Arguments args = balance::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!args.error.empty()) {
        std::cerr << "sculpture-balance: " << args.error << " (see --help)\n";
        return 2;
    }
    if (args.help) {
        std::cout << balance::Usage();
        return 0;
    }
    // The plot's file is opened first, so that a run is not wasted on a path that can't be written.
    std::ofstream svg;
    if (!args.svgPath.empty()) {
        // Truncation happens here, so an old plot is already gone if the simulation then fails.
        svg.open(args.svgPath, std::ios::binary | std::ios::trunc);
        if (!svg) {
            std::cerr << "sculpture-balance: cannot write the plot to " << args.svgPath << '\n';
            return 2;
        }
    }

    const auto start = std::chrono::steady_clock::now();
    const balance::Run run = balance::Simulate(args.options);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!run.error.empty()) {
        std::cerr << "sculpture-balance: " << run.error << '\n';
        return 1;
    }
    std::cout << balance::MilestonesTable(run) << std::flush;
    if (svg.is_open()) {
        svg << balance::SvgPlot(run);
        // Closing flushes what is still buffered, so a full disk may show only now. The stream is
        // therefore tested after the close.
        svg.close();
        if (!svg) {
            std::cerr << "sculpture-balance: writing the plot to " << args.svgPath << " failed\n";
            return 1;
        }
    }
    // Counts 60 frames to a simulated second: 216000 frames are 3600 s, and 2 s of wall time would
    // print 1800x.
    const double simulated = static_cast<double>(run.frames) / 60.0;
    char speed[160];
    std::snprintf(speed, sizeof speed, "simulated %.1f s (%lld frames) in %.3f s: %.0fx real time\n",
                  simulated, static_cast<long long>(run.frames), wall, wall > 0 ? simulated / wall : 0.0);
    std::cerr << speed;
    return 0;
}
