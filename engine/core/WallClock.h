#pragma once
// The date and time of day (UTC) the game reads for what outlives a run: the date of a session,
// the moment a save was made, the time of an analytics event. Game logic inside a run never
// reads it; it uses Time.
//
// It is the system clock unless a start is set (the executable's --now, the balance simulator,
// tests): from then on it reads that moment plus the unscaled game time gone by since, so a run
// on the virtual clock keeps the date moving at the game's pace, and two runs on one data folder
// can be any time apart without waiting. An engine reset goes back to the system clock.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Now() reads `moment` at once and advances with the unscaled game clock from here.
    static void StartAt(TimePoint moment);
    static void UseSystemClock();
    static bool IsSet();

    // "2027-01-03T08:00:00Z": UTC, whole seconds (a fraction is dropped when formatting).
    static std::string FormatUtc(TimePoint moment);
    // Only that form, with a real date and time of day; nothing otherwise.
    static std::optional<TimePoint> ParseUtc(std::string_view text);
};

} // namespace engine
