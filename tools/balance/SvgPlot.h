#pragma once
// The picture of a run, as an SVG document: coins and income per second (log scale) over the
// play time, the part levels of every position of the sculpture beneath, and a strip of the
// purchases and ads, with each map purchase drawn across the whole plot.
#include "tools/balance/Simulator.h"

#include <string>

namespace balance {

std::string SvgPlot(const Run& run);

} // namespace balance
