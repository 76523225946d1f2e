#include "game/services/PlaytimeController.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/OrvikSDK.h"
#include "game/services/OrvikSDKSettings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace OrvikSDK::Internal::Tools {

using namespace std::chrono;
using engine::PlayerPrefs;

namespace {

PlaytimeController::Clock& ClockSlot() {
    static PlaytimeController::Clock clock;
    return clock;
}

struct Fields {
    int year, month, day, hour, minute, second;
};

Fields Split(PlaytimeController::TimePoint time) {
    // Rounding down keeps the time of day from going negative before 1970: 23:00 on 31 December
    // 1969 is -3600 seconds, which gives day -1 and 23 hours.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count())};
}

std::string Format(const char* pattern, int first, int second, int year, const Fields& f) {
    // Six ints of at most 11 characters and five separators make 71, so the text is not cut short.
    char text[96];
    std::snprintf(text, sizeof text, pattern, first, second, year, f.hour, f.minute, f.second);
    return text;
}

// Exactly `width` digits at `at`.
bool Digits(std::string_view text, std::size_t at, std::size_t width, int& out) {
    if (at + width > text.size())
        return false;
    // from_chars alone would accept a minus sign or stop early at a letter, so "-5" and "5x" have
    // to be refused here.
    for (std::size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return std::from_chars(text.data() + at, text.data() + at + width, out).ec == std::errc();
}

std::string Hours(double hours) {
    std::ostringstream out;
    // The default of six digits would show a first run's hours, more than 17 million since year 1,
    // in exponent form.
    out.precision(15);
    out << hours;
    return out.str();
}

} // namespace

void PlaytimeController::SetClock(Clock clock) {
    ClockSlot() = std::move(clock);
}

PlaytimeController::TimePoint PlaytimeController::UtcNow() {
    return floor<seconds>(ClockSlot() ? ClockSlot()() : engine::WallClock::Now());
}

std::string PlaytimeController::FormatInvariant(TimePoint time) {
    const Fields f = Split(time);
    return Format("%02d/%02d/%04d %02d:%02d:%02d", f.month, f.day, f.year, f);
}

std::string PlaytimeController::FormatDayFirst(TimePoint time) {
    const Fields f = Split(time);
    return Format("%02d/%02d/%04d %02d:%02d:%02d", f.day, f.month, f.year, f);
}

std::optional<PlaytimeController::TimePoint> PlaytimeController::ParseInvariant(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int month = 0, day = 0, yearNumber = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, 0, 2, month) || !Digits(text, 3, 2, day) || !Digits(text, 6, 4, yearNumber) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
        return std::nullopt;
    const year_month_day date{year{yearNumber}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // ok() refuses days the month does not have, such as 02/30/2024, but it accepts year 0, which
    // is therefore tested separately.
    if (yearNumber < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

PlaytimeController::TimePoint PlaytimeController::EarliestDate() {
    return sys_days{year{1} / January / 1};
}

void PlaytimeController::Start() {
    _settings = &OrvikSDKSettings::Load();

    float counter = PlayerPrefs::GetFloat(SessionCounterKey, 0.0f);
    // A damaged counter starts the count again rather than going negative or undefined.
    if (!std::isfinite(counter) || counter < 0.0f || counter >= 2147483647.0f)
        counter = 0.0f;
    SessionNumber() = static_cast<std::int32_t>(counter) + 1;
    PlayerPrefs::SetFloat(SessionCounterKey, static_cast<float>(SessionNumber()));
    engine::Debug::Log("OrvikSDK.SessionNumber " + std::to_string(SessionNumber()));

    const std::string stored = PlayerPrefs::GetString(LastSessionDateKey, FormatInvariant(EarliestDate()));
    if (auto parsed = ParseInvariant(stored)) {
        _lastSessionDate = *parsed;
    } else {
        engine::Debug::LogWarning("The stored " + std::string(LastSessionDateKey) + " \"" + stored +
                                  "\" is not a date; counting this as a first session");
        _lastSessionDate = EarliestDate();
    }

    const TimePoint now = UtcNow();
    const double hoursPassed = duration<double, std::ratio<3600>>(now - _lastSessionDate).count();
    IsSoftSession() = hoursPassed >= _settings->SoftResetTime;

    engine::Debug::Log("Last session " + FormatDayFirst(_lastSessionDate));
    engine::Debug::Log("Current session " + FormatDayFirst(now));
    engine::Debug::Log("Time passed since last session " + Hours(hoursPassed));

    if (IsSoftSession())
        Advertisement::AdvertisementManager::SetInterstitialTimer(_settings->SoftInterval);

    PlayerPrefs::SetString(LastSessionDateKey, FormatInvariant(now));
}

void PlaytimeController::Update() {
    if (_isCalculatingTimer)
        CurrentPlayTime() += engine::Time::deltaTime;
}

void PlaytimeController::OnApplicationFocus(bool focused) {
    _isCalculatingTimer = focused;
}

void PlaytimeController::OnApplicationPause(bool paused) {
    _isCalculatingTimer = !paused;
}

} // namespace OrvikSDK::Internal::Tools
