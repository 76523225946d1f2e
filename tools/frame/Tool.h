#pragma once
// sculpture-frame: how the sculpture is seen. For every map, with the sculpture as grown as the
// active bot has it when the next map becomes affordable (Snapshots.h), it measures
// - labels: how much of the sculpture the floating "+$" labels cover, how much of the labels
//   other labels bury, and how much of them stands over the counters, the settings button and
//   the cards, on average and at most, over a minute of tapping (Measure.h), at each of the
//   label sizes;
// - framing: how much of the band between the income counter and the upgrade cards the
//   sculpture with its base fills (the room it takes as it moves: a ring wave rises and falls)
//   and whether it stays wholly inside, at each of the framing sizes and with each of the
//   map's base tiers.
// Goals: labels cover at most 15 % on average and never more than 30 %, are buried at most 2 %
// on average and never more than 10 %, and never stand over the counters or the cards; the
// sculpture fills at least 55 % of the band and never leaves it.
#include <ostream>
#include <string>
#include <vector>

namespace frame {

// Runs the tool on its command line (without the program name); returns the exit status.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace frame
