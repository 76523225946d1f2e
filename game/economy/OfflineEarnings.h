#pragma once
// Coins earned while the game was closed: the sculpture the player left on the current map goes
// on paying at a share of its resting income (OfflineConfigSO) for the time away.
//
// The time away runs from the last save, which stamps the wall-clock time (UTC) it was made, to
// the game scene's start. What is owed and not yet collected is saved with the game as well, so
// that the coins and the debt always leave storage in the same save:
//   - a run that ends before the player collects (closed on the welcome-back window, killed,
//     crashed) leaves the debt, or the old stamp, on disk: the next start pays it;
//   - collecting adds the coins, forgets the debt and saves at once (written off the frame):
//     once that save is on disk, nothing is paid again; before it, the disk still holds the
//     debt and the old coins.
//
// Preference keys: "LastSaveTime" (the stamp, "2027-01-03T08:00:00Z"), "OfflineEarnings" (the
// coins owed, decimal digits) and "OfflineAway" (the seconds away they are for). A stamp that
// cannot be read counts as missing; a stamp after now (the clock went back) pays nothing and
// counts as now.
#include "game/foundation/OfflineConfigSO.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class OfflineEarnings {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr std::string_view StampKey = "LastSaveTime";
    static constexpr std::string_view OwedKey = "OfflineEarnings";
    static constexpr std::string_view OwedAwayKey = "OfflineAway";

    // One absence: its length, the part of it that pays, and the coins that part pays.
    struct Absence {
        std::int64_t awaySeconds = 0;
        std::int64_t countedSeconds = 0;
        std::uint64_t amount = 0;
    };
    // Pays nothing without a stamp, for a stamp after `now` or below minAway; counts at most
    // capHours.
    static Absence Compute(const OfflineConfigSO& config, std::optional<TimePoint> stamp, TimePoint now,
                           std::uint64_t incomePerSecond);
    // `seconds` of `incomePerSecond` x `rate`, the rate in single precision as income is worked
    // out elsewhere; the sum rounds down and stops at the largest amount.
    static std::uint64_t Pay(std::uint64_t incomePerSecond, float rate, std::int64_t seconds);

    // Coins owed and not collected, and the time away they were earned in.
    struct Owed {
        std::uint64_t amount = 0;
        std::int64_t awaySeconds = 0;
    };

    // Reads the stamp and the debt from the preference store; the save store does it when it
    // loads, before any save can replace them.
    static void Load();
    // Writes the stamp (now) and the debt into the preference store; every save does it.
    static void WriteKeys();
    // The stamp as loaded (and as corrected by Arrive).
    static std::optional<TimePoint> Stamp();

    // Whether Arrive can find anything to pay at some income: coins owed, or (before Arrive) a
    // stamp at least minAway ago.
    static bool MayPay(const OfflineConfigSO& config);
    // At the game scene's start, once a run: adds what the time since the last save earned at
    // `incomePerSecond` to the debt. Later calls change nothing.
    static const Owed& Arrive(const OfflineConfigSO& config, std::uint64_t incomePerSecond);
    static const Owed& Current();
    // Pays the debt into the current map's coins through the money manager (twice when
    // doubled), forgets it and saves at once. The coins paid; 0 (and nothing changes) when
    // nothing is owed or there is no money manager.
    static std::uint64_t Collect(bool doubled);

    // "8h 12m", "5m 3s", "42s": hours past a day stay hours.
    static std::string AwayText(std::int64_t seconds);

    // Forgets everything in memory (with the save store).
    static void Unload();
};
