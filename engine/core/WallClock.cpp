#include "engine/core/WallClock.h"

#include "engine/core/Time.h"

#include <charconv>
#include <cstdio>

namespace engine {

namespace {

using namespace std::chrono;

struct Start {
    std::optional<WallClock::TimePoint> moment;
    double unscaledAt = 0.0;
};

Start& TheStart() {
    static Start start;
    return start;
}

// Exactly `width` digits at `at`.
bool Digits(std::string_view text, std::size_t at, std::size_t width, int& out) {
    for (std::size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return std::from_chars(text.data() + at, text.data() + at + width, out).ec == std::errc();
}

// The system clock counts in a unit that reaches only a few centuries either side of 1970.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2200;

} // namespace

WallClock::TimePoint WallClock::Now() {
    const Start& start = TheStart();
    if (!start.moment)
        return system_clock::now();
    // The game clock goes back to 0 only with an engine reset, which forgets the start too.
    const double elapsed = std::max(0.0, Time::UnscaledNow() - start.unscaledAt);
    return *start.moment + duration_cast<system_clock::duration>(duration<double>(elapsed));
}

void WallClock::StartAt(TimePoint moment) {
    TheStart() = {moment, Time::UnscaledNow()};
}

void WallClock::UseSystemClock() {
    TheStart() = {};
}

bool WallClock::IsSet() {
    return TheStart().moment.has_value();
}

std::string WallClock::FormatUtc(TimePoint moment) {
    const auto second = floor<seconds>(moment);
    const auto day = floor<days>(second);
    const year_month_day date{day};
    const hh_mm_ss time{second - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<WallClock::TimePoint> WallClock::ParseUtc(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) ||
        !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (y < kFirstYear || y > kLastYear || !date.ok() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return TimePoint(sys_days{date} + hours{h} + minutes{mi} + seconds{s});
}

} // namespace engine
