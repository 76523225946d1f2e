#pragma once
// A run as one JSON document (--json), for tools that gather many runs:
//
//   {"run":        {"strategy", "seed", "playSeconds", "content", "overrides", "gameSceneAt", "frames"},
//    "milestones": [{"time", "what", "detail"}, …],                  the table's lines
//    "maps":       [{"map", "boughtAt", "took", "cost", "clock"}, …], each map bought past the first
//    "visits":     [{"day", "clock", "start", "end", "away", "collected", "doubled"}, …], each launch
//    "goals":      {"apply", "list": [{"id", "what", "figure", "unit", "measured", "met", "reached"}, …]},
//    "totals":     {"parts", "income", "merges", "maps", "interstitials", "rewardedOffers",
//                   "earned", "firstPart", "firstIncome", "firstMerge", "longestWait"},
//    "final":      {"time", "map", "coins", "incomePerSecond", "parts", "save"}}
//
// Times are seconds of play since the game scene's first frame; a time that never came is null,
// as is a goal's figure when there is none. Maps are numbered from 1, as the table names them.
// `clock` is the game's wall clock in seconds since midnight of day 1 (the casual bot's gaps
// between sessions count); a visit's `away`, `collected` and `doubled` are what its
// welcome-back window paid.
// `goals.apply` says whether the run's bot is held to the goals; their figures are there for
// every bot. `final.save` is the save store at the end. The document holds nothing of the
// machine or the wall clock: the same options give the same document.
#include "tools/balance/Overrides.h"
#include "tools/balance/Simulator.h"

#include <string>
#include <vector>

namespace balance {

std::string RunJson(const Run& run, const std::vector<Override>& overrides);

} // namespace balance
