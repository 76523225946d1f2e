#pragma once
// One measured run: the game started from a save at a screen size, played by the active bot
// without buying (it taps the sculpture 3 times a second and closes ads), with the masks of
// Masks.h drawn every few frames. It gives how much of the sculpture the floating labels cover,
// and how the sculpture sits in the band between the income counter and the upgrade cards.
// Frames in which the sculpture cannot be seen (an ad over the game) are left out, and the run
// goes on until it has measured its time. The save is played on as if its player had only just
// left it (no welcome back).
#include "tools/frame/Masks.h"

#include <cstdint>
#include <string>

namespace frame {

struct MeasureOptions {
    std::string save;       // the data folder to start from (left as it is)
    std::string contentDir; // empty: the shipped content
    int width = 1080, height = 1920;
    double settleSeconds = 3; // played before measuring: the game scene's first animations
    double seconds = 60;      // measured (with the sculpture in sight)
    int every = 3;            // frames between two measured frames
    // Above 0: the current map's income upgrade level is set to it first (its base tier).
    int incomeLevel = 0;
    std::uint64_t seed = 1;
    // When set, the masks of the frame whose labels cover the most (or, without labels, of
    // the frame in which the sculpture fills the band the least) are written there as a PNG,
    // and those of the frame whose labels bury one another the most beside it ("-buried").
    std::string masksPng;
};

struct Measurement {
    std::string error; // set when the run could not be made
    int frames = 0;    // frames measured with the sculpture in sight
    double meanCover = 0, maxCover = 0;
    // Over the frames that show labels: the share of the labels buried under other labels,
    // and the share of them over the counters, the settings button and the cards.
    int labelFrames = 0;
    double meanBuried = 0, maxBuried = 0;
    double meanOverInterface = 0, maxOverInterface = 0;
    PixelBox band; // between the income counter and the upgrade cards, at rest
    // The height of the room the sculpture takes over the run (the bounds of all its frames:
    // a ring wave rises and falls) over the band's height; and the least of a single frame.
    double fill = 0, minFill = 0;
    // The most pixels by which the sculpture stood past the band or the screen's sides (0:
    // always wholly inside).
    double overflow = 0;
    // How far the middle of the sculpture's extent over the run stood from the band's middle,
    // in band heights, downwards positive.
    double offset = 0;
};

Measurement Measure(const MeasureOptions& options);

} // namespace frame
