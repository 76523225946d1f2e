#pragma once
// The balance simulator: the real game, headless on the virtual clock, played by a bot through
// the automation layer (clicks on the interface's named buttons, taps on the sculpture) while
// the game's own broadcasts are recorded.
//
//   balance::Options options;
//   options.strategy = balance::Strategy::Active;
//   options.playSeconds = 15 * 60;
//   const balance::Run run = balance::Simulate(options);
//   std::cout << balance::MilestonesTable(run);   // Report.h
//
// Bots:
// - active: taps the sculpture 3 times a second and, between taps, buys: the next map when it
//   can, else a merge when it can, else the cheaper of a part and an income upgrade; closes an
//   ad as soon as it can be closed.
// - idle: never taps; checks in once a minute (at 0:00, 1:00, …), closes the ad on screen and
//   buys as above until nothing more is affordable.
// A bot buys only what the interface lets a player buy (interactable buttons), so prices,
// limits and rewards are the game's own. It never takes a rewarded video.
//
// A run starts from a fresh data folder (the first session of a new player), or from a copy of
// a saved one (startFrom), and is a pure function of its options: the engine's random numbers and the
// simulated ad network are seeded from `seed`, and time is the virtual clock's.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace balance {

enum class Strategy { Active, Idle };

struct Options {
    Strategy strategy = Strategy::Active;
    // Play time to simulate, counted from the game scene's first frame.
    double playSeconds = 15.0 * 60.0;
    std::uint64_t seed = 1;
    // The content folder; empty means the shipped one.
    std::string contentDir;
    // The data folder (must be empty or absent); empty means a temporary one, removed after.
    std::string dataDir;
    // Pass the engine log through to standard error (silent otherwise).
    bool log = false;
    // The screen the game lays itself out for, in pixels.
    int screenWidth = 1080;
    int screenHeight = 1920;
    // A data folder to start from: it is copied into the run's data folder (and left as it
    // is), so that the run plays on from that save. Empty: a new player's first launch.
    std::string startFrom;
    // When false the bot buys nothing: the active bot only taps, either bot closes ads.
    bool buy = true;
    // Called after every frame of play, from the game scene's first frame on, with the play
    // time in seconds; returning false ends the run after that frame.
    std::function<bool(double playSeconds)> onFrame;
};

// What the bot saw happen, in time order.
struct Event {
    enum class Kind {
        Part,          // a Parts upgrade
        Income,        // an Income upgrade
        Merge,         // a Merge upgrade
        Map,           // a map bought (level = the new map's index)
        Interstitial,  // an interstitial displayed
        RewardedOffer, // a reward button popped up (upgrade = which)
    };
    Kind kind = Kind::Part;
    // Seconds of play, since the game scene's first frame.
    double time = 0;
    // The level index it happened on.
    int level = 0;
    // Upgrades: the upgrade's level reached. Reward offers: the UpgradeType offered.
    int upgrade = 0;
    // Coins paid (0 for an upgrade won by a rewarded video).
    std::uint64_t cost = 0;
};

// The state once a second of play.
struct Sample {
    double time = 0;
    int level = 0;
    // Coins on the current level.
    std::uint64_t coins = 0;
    // Coins paid by the sculpture over the last 10 seconds, per second.
    double incomePerSecond = 0;
    // Part levels in the sculpture's order.
    std::vector<int> parts;
};

struct Run {
    Options options;
    // Seconds from launch to the game scene's first frame (-1: it never appeared).
    double gameSceneAt = -1;
    // Seconds of play at the first coin the sculpture paid (-1: none).
    double firstIncome = -1;
    // The coins of that first payment.
    std::uint64_t firstIncomeAmount = 0;
    // Every coin the sculptures paid.
    std::uint64_t earned = 0;
    std::vector<Event> events;
    std::vector<Sample> samples;
    // Frames run, the loading scene's included.
    std::int64_t frames = 0;
    // The save store at the end (Saves::StateJson: level, coins of every level, tutorial
    // step, each level's record); empty when the game scene never appeared.
    std::string finalState;
    // Set when the run could not be made (bad content, the game scene never appeared).
    std::string error;
};

Run Simulate(const Options& options);

const char* StrategyName(Strategy strategy);

} // namespace balance
