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
// - casual: comes back a few times a day for a few minutes and plays like the active bot; the
//   game is quit after each session and launched again at the next, the wall clock set to the
//   session's time, so that the welcome-back window pays for each gap.
// Every bot collects the welcome-back window when it shows: doubled with the video when one is
// ready within two seconds, else with Collect.
// A bot buys only what the interface lets a player buy (interactable buttons), so prices,
// limits and rewards are the game's own. It never takes a rewarded video.
//
// A run starts from a fresh data folder (the first session of a new player), or from a copy of
// a saved one (startFrom), and is a pure function of its options: the engine's random numbers
// and the simulated ad network are seeded from `seed`, time is the virtual clock's, and the wall
// clock the game reads is set (launchAt).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace balance {

enum class Strategy { Active, Idle, Casual };

struct Options {
    Strategy strategy = Strategy::Active;
    // Play time to simulate, counted from the game scene's first frame. The casual bot plays
    // days x sessionsPerDay x sessionSeconds instead.
    double playSeconds = 15.0 * 60.0;
    // The casual bot: days played, sessions a day (spread from 08:00 to 22:00) and the play of
    // each, from its game scene's first frame.
    int days = 10;
    int sessionsPerDay = 3;
    double sessionSeconds = 8.0 * 60.0;
    // The wall clock at the launch (the active and idle bots; the casual bot keeps its own
    // schedule from day 1). Unset: for a new player 08:00 of day 1 (2027-01-04, UTC); from a
    // save, the moment that save was made, so that no time has passed.
    std::optional<std::chrono::system_clock::time_point> launchAt;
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

// One launch of the game, from its game scene's first frame to the quit.
struct Visit {
    // The day (1 for the first) and the wall clock at the launch, in seconds since midnight of
    // day 1.
    int day = 1;
    double clock = 0;
    // Seconds of play (over all sessions) at its start and end.
    double start = 0;
    double end = 0;
    // What the welcome-back window paid on this launch: the time away it was for (seconds), the
    // coins, and whether the video doubled them. Zero when it did not show.
    std::int64_t away = 0;
    std::uint64_t collected = 0;
    bool doubled = false;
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
    // Every coin the sculptures paid (not the welcome-back window's).
    std::uint64_t earned = 0;
    // Every launch played, in order (one for the active and idle bots).
    std::vector<Visit> visits;
    // The number of maps the content has.
    int mapCount = 0;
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
