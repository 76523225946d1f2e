// sculpture-balance: plays the game with a bot and shows how it paces. Options: --help.
#include "tools/balance/Arguments.h"
#include "tools/balance/Report.h"
#include "tools/balance/RunJson.h"
#include "tools/balance/SvgPlot.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

// Opens an output file before the run, so that a run is not wasted on a path that can't be
// written.
bool OpenOutput(std::ofstream& out, const std::string& path, const char* what) {
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out)
        std::cerr << "sculpture-balance: cannot write the " << what << " to " << path << '\n';
    return static_cast<bool>(out);
}

bool Finish(std::ofstream& out, const std::string& path, const char* what) {
    out.close();
    if (!out)
        std::cerr << "sculpture-balance: writing the " << what << " to " << path << " failed\n";
    return static_cast<bool>(out);
}

} // namespace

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
    std::ofstream svg, json;
    if (!args.svgPath.empty() && !OpenOutput(svg, args.svgPath, "plot"))
        return 2;
    const bool jsonToStdout = args.jsonPath == "-";
    if (!args.jsonPath.empty() && !jsonToStdout && !OpenOutput(json, args.jsonPath, "JSON document"))
        return 2;

    balance::Options options = args.options;
    std::unique_ptr<balance::PrivateContent> content;
    if (!args.overrides.empty()) {
        content = std::make_unique<balance::PrivateContent>(options.contentDir, args.overrides);
        if (!content->Error().empty()) {
            std::cerr << "sculpture-balance: " << content->Error() << '\n';
            return 2;
        }
        options.contentDir = content->Folder();
    }

    const auto start = std::chrono::steady_clock::now();
    balance::Run run = balance::Simulate(options);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The run is reported against the content it was asked for, with the overrides beside it.
    run.options.contentDir = args.options.contentDir;
    if (content)
        run.error = content->Describe(run.error);
    if (!args.jsonPath.empty()) {
        const std::string document = balance::RunJson(run, args.overrides);
        if (jsonToStdout)
            std::cout << document << std::flush;
        else if (json << document; !Finish(json, args.jsonPath, "JSON document"))
            return 1;
    }
    if (!run.error.empty()) {
        std::cerr << "sculpture-balance: " << run.error << (content ? " (content with --set)" : "") << '\n';
        return 1;
    }
    if (!jsonToStdout)
        std::cout << balance::MilestonesTable(run) << std::flush;
    if (svg.is_open()) {
        svg << balance::SvgPlot(run);
        if (!Finish(svg, args.svgPath, "plot"))
            return 1;
    }
    const double simulated = static_cast<double>(run.frames) / 60.0;
    char speed[160];
    std::snprintf(speed, sizeof speed, "simulated %.1f s (%lld frames) in %.3f s: %.0fx real time\n",
                  simulated, static_cast<long long>(run.frames), wall, wall > 0 ? simulated / wall : 0.0);
    std::cerr << speed;
    return 0;
}
