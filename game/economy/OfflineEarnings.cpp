#include "game/economy/OfflineEarnings.h"

#include "engine/core/Debug.h"
#include "engine/core/WallClock.h"
#include "engine/files/TextExcerpt.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/MoneyManager.h"
#include "game/foundation/CoinAmount.h"
#include "game/foundation/Saves.h"
#include "game/services/AnalyticsEvents.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

using engine::PlayerPrefs;
using engine::WallClock;

constexpr std::uint64_t kMostCoins = std::numeric_limits<std::uint64_t>::max();

struct State {
    std::optional<OfflineEarnings::TimePoint> stamp;
    OfflineEarnings::Owed owed;
    bool arrived = false;
};

State& S() {
    static State state;
    return state;
}

std::uint64_t AddCapped(std::uint64_t a, std::uint64_t b) {
    return b > kMostCoins - a ? kMostCoins : a + b;
}

// The digits a save writes, and nothing else.
template <class T> std::optional<T> Whole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

void WarnUnreadable(std::string_view key, const std::string& text, std::string_view consequence) {
    engine::Debug::LogWarning("The stored " + std::string(key) + " \"" + engine::TextExcerpt(text) +
                              "\" cannot be read; " + std::string(consequence));
}

} // namespace

OfflineEarnings::Absence OfflineEarnings::Compute(const OfflineConfigSO& config,
                                                  std::optional<TimePoint> stamp, TimePoint now,
                                                  std::uint64_t incomePerSecond) {
    Absence absence;
    if (!stamp || *stamp > now)
        return absence;
    absence.awaySeconds = std::chrono::floor<std::chrono::seconds>(now - *stamp).count();
    if (static_cast<double>(absence.awaySeconds) < static_cast<double>(config.minAway))
        return absence;
    const auto cap = static_cast<std::int64_t>(std::llround(static_cast<double>(config.capHours) * 3600.0));
    absence.countedSeconds = std::min(absence.awaySeconds, cap);
    absence.amount = Pay(incomePerSecond, config.rate, absence.countedSeconds);
    return absence;
}

std::uint64_t OfflineEarnings::Pay(std::uint64_t incomePerSecond, float rate, std::int64_t seconds) {
    if (seconds <= 0)
        return 0;
    const float perSecond = static_cast<float>(static_cast<double>(incomePerSecond)) * rate;
    return ToCoinAmount(std::floor(static_cast<double>(perSecond) * static_cast<double>(seconds)));
}

void OfflineEarnings::Load() {
    State& s = S();
    s = State();
    if (PlayerPrefs::HasKey(StampKey)) {
        // A key of another type reads as the empty text, which is as unreadable as any damage.
        const std::string text = PlayerPrefs::GetString(StampKey, "");
        s.stamp = WallClock::ParseUtc(text);
        if (!s.stamp)
            WarnUnreadable(StampKey, text, "the time away since the last save earns nothing");
    }
    if (PlayerPrefs::HasKey(OwedKey)) {
        const std::string amount = PlayerPrefs::GetString(OwedKey, "");
        const std::string away = PlayerPrefs::GetString(OwedAwayKey, "0");
        const auto coins = Whole<std::uint64_t>(amount);
        const auto seconds = Whole<std::int64_t>(away);
        if (!coins)
            WarnUnreadable(OwedKey, amount, "the coins earned away before it are lost");
        else
            s.owed = {*coins, seconds.value_or(0)};
    }
}

void OfflineEarnings::WriteKeys() {
    const State& s = S();
    PlayerPrefs::SetString(StampKey, WallClock::FormatUtc(WallClock::Now()));
    PlayerPrefs::SetString(OwedKey, std::to_string(s.owed.amount));
    PlayerPrefs::SetString(OwedAwayKey, std::to_string(s.owed.awaySeconds));
}

std::optional<OfflineEarnings::TimePoint> OfflineEarnings::Stamp() {
    return S().stamp;
}

bool OfflineEarnings::MayPay(const OfflineConfigSO& config) {
    const State& s = S();
    return s.owed.amount > 0 || (!s.arrived && config.rate > 0.0f &&
                                 Compute(config, s.stamp, WallClock::Now(), 1).countedSeconds > 0);
}

const OfflineEarnings::Owed& OfflineEarnings::Arrive(const OfflineConfigSO& config,
                                                     std::uint64_t incomePerSecond) {
    State& s = S();
    if (s.arrived)
        return s.owed;
    s.arrived = true;
    const TimePoint now = WallClock::Now();
    if (s.stamp && *s.stamp > now) {
        engine::Debug::LogWarning("The last save is stamped " + WallClock::FormatUtc(*s.stamp) +
                                  ", later than now (" + WallClock::FormatUtc(now) +
                                  "): the clock went back; the time away earns nothing");
        s.stamp = now;
        return s.owed;
    }
    const Absence absence = Compute(config, s.stamp, now, incomePerSecond);
    if (absence.amount > 0) {
        s.owed.amount = AddCapped(s.owed.amount, absence.amount);
        s.owed.awaySeconds += absence.awaySeconds;
    }
    return s.owed;
}

const OfflineEarnings::Owed& OfflineEarnings::Current() {
    return S().owed;
}

std::uint64_t OfflineEarnings::Collect(bool doubled) {
    State& s = S();
    MoneyManager* money = MoneyManager::Instance();
    if (s.owed.amount == 0 || !money)
        return 0;
    const Owed owed = s.owed;
    const std::uint64_t paid = doubled ? AddCapped(owed.amount, owed.amount) : owed.amount;
    s.owed = {};
    money->AddMoney(paid);
    // At once, and off the frame: until the writer is done the disk still holds the debt and
    // the coins without it, which a kill leaves for the next start to pay.
    Tovalin::Saves::Saves::SaveInBackground();
    AnalyticsEvents::OfflineEarningsCollected(paid, owed.awaySeconds, doubled);
    return paid;
}

std::string OfflineEarnings::AwayText(std::int64_t seconds) {
    const std::int64_t s = std::max<std::int64_t>(0, seconds);
    if (s >= 3600)
        return std::to_string(s / 3600) + "h " + std::to_string(s / 60 % 60) + "m";
    if (s >= 60)
        return std::to_string(s / 60) + "m " + std::to_string(s % 60) + "s";
    return std::to_string(s) + "s";
}

void OfflineEarnings::Unload() {
    S() = State();
}
