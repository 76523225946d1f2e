#pragma once
// What a run shows a designer: the milestones table, a summary, and the pacing goals the
// active bot must meet.
#include "tools/balance/Simulator.h"

#include <optional>
#include <string>
#include <vector>

namespace balance {

struct Milestone {
    // Seconds of play (since the game scene's first frame).
    double time = 0;
    std::string what;
    std::string detail;
};

// First part, first income, first merge, each map bought, each interstitial and each
// rewarded offer, in time order.
std::vector<Milestone> Milestones(const Run& run);

struct Goal {
    std::string what;
    // The measured figure as text ("3.2 s", "1.64x"); "not reached" when the run was too short.
    std::string measured;
    bool met = false;
    // False when the run did not get far enough to tell.
    bool reached = true;
    // A name that stays the same from run to run ("firstMerge", "map3"), for tools that
    // compare runs.
    std::string id;
    // The measured figure as a number, in `unit` ("s"; "x" for a ratio, "" for a count); absent
    // when there is none (nothing reached, or fewer than two interstitials).
    std::optional<double> figure;
    std::string unit = "s";
};

// The pacing goals of an active player's first session, or of the casual bot's days.
std::vector<Goal> Goals(const Run& run);
// Whether the run's bot is held to those goals (the figures are measured for every bot).
bool GoalsApply(const Run& run);

// The wall clock at a moment of play, in seconds since midnight of day 1 (the casual bot's
// gaps between sessions count), and as "day 2 15:04".
double WallClockAt(const Run& run, double playTime);
std::string DayAndHour(double clock);

// Seconds of play at which each map past the first was bought, in order.
std::vector<double> MapTimes(const Run& run);
// The longest stretch without a purchase within the first `horizon` seconds of play (or the
// run, if shorter), and when it began; the stretch still open at the end counts too.
struct Wait {
    double seconds = 0;
    double from = 0;
};
Wait LongestWait(const Run& run, double horizon);
// The most of `times` (seconds, in order) within one hour, and when that hour began.
struct Busiest {
    int count = 0;
    double from = 0;
};
Busiest BusiestHour(const std::vector<double>& times);
// Interstitials displayed in each hour of play (the last hour may be cut short by the run).
std::vector<int> InterstitialsByHour(const Run& run);

// What happened on each map the bot played, by map index.
struct MapSummary {
    // Seconds of play on the map (samples are a second apart).
    double played = 0;
    // Upgrades bought there, rewarded ones included.
    int parts = 0;
    int merges = 0;
    int incomes = 0;
    // Parts on the sculpture over the time played there, and the most at once.
    double averageParts = 0;
    std::size_t mostParts = 0;
    // The highest level a part reached there, and the play time it was first seen.
    int highestLevel = 0;
    double highestAt = 0;
};
std::vector<MapSummary> MapSummaries(const Run& run);

// The whole report: heading, milestones table, summary and (for the active bot) goals.
std::string MilestonesTable(const Run& run);

// "m:ss.s" (or "h:mm:ss" past an hour).
std::string Clock(double seconds);
// A coin amount as the game shows it ("$25K").
std::string Coins(std::uint64_t amount);

} // namespace balance
