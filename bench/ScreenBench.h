#pragma once
// What the two halves of bench_screen share: the game's frames against a replay of their own GL
// calls (screen_game_frames.cpp) and the rest of the screen's figures (screen_bench.cpp, which
// holds main).
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace screen_bench {

// CPU time in ms: of every thread of the process (the driver's rasterising threads included),
// and of the calling thread alone.
double ProcessCpuMs();
double ThreadCpuMs();

// A data folder for a player who has been here before (consent given, the tutorial done) whose
// current map is `level`, with a full sculpture of mixed part levels on it: the start goes
// straight through the loading scene into that map.
std::string FullSave(const std::string& name, int level);

// Every run's figures by benchmark name, kept for the summaries after the table: a name run in
// several rounds has one entry a round.
struct RunFigures {
    double milliseconds = 0; // real time per iteration
    std::map<std::string, double> counters;
};
using Results = std::map<std::string, std::vector<RunFigures>>;

// The game's frame, its replay and the clear-only frame, for each sculpture and window size.
struct FrameGroup {
    std::string sculpture, size;
    std::vector<std::string> names; // game, replay, clear-only
};
// Registers the three benchmarks of every group; their names are those of the groups.
std::vector<FrameGroup> RegisterGameFrames();
// Where the replayed frames' calls are written, one file per sculpture and size (none if empty).
void SetListingFolder(std::string folder);
// Ends the game session the frame benchmarks share (one is open at a time).
void CloseGameSession();
// The ratios and figures of the groups that ran, from the rounds' medians.
void PrintGameFrameSummary(const std::vector<FrameGroup>& groups, const Results& results);

double Median(std::vector<double> values);

} // namespace screen_bench
