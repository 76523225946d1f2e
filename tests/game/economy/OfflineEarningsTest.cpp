// What an absence pays, as arithmetic: the time that counts and the coins it earns.
#include "game/economy/OfflineEarnings.h"
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace std::chrono_literals;

const OfflineEarnings::TimePoint kNow = *engine::WallClock::ParseUtc("2027-01-03T16:12:00Z");

TEST(OfflineEarningsArithmetic, TheTimeAwayCountsFromMinAwayUpToTheCap) {
    OfflineConfigSO config;
    config.minAway = 300.0f;
    config.capHours = 8.0f;
    config.rate = 0.5f;
    struct Case {
        const char* what;
        std::optional<std::chrono::seconds> ago; // none: no stamp
        std::int64_t away, counted;
        std::uint64_t amount; // at 10 coins a second
    } cases[] = {
        {"no stamp", std::nullopt, 0, 0, 0},        {"a stamp after now", -30s, 0, 0, 0},
        {"just short of minAway", 299s, 299, 0, 0}, {"minAway", 300s, 300, 300, 1500},
        {"an hour", 1h, 3600, 3600, 18000},         {"8h 12m, capped", 8h + 12min, 29520, 28800, 144000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto stamp = c.ago ? std::optional(kNow - *c.ago) : std::nullopt;
        const OfflineEarnings::Absence absence = OfflineEarnings::Compute(config, stamp, kNow, 10);
        EXPECT_EQ(absence.awaySeconds, c.away);
        EXPECT_EQ(absence.countedSeconds, c.counted);
        EXPECT_EQ(absence.amount, c.amount);
    }
}

TEST(OfflineEarningsArithmetic, TheRateIsSinglePrecisionAndTheSumStopsAtTheLargestAmount) {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    // 3 x 0.25 = 0.75 a second: ten seconds pay 7 (rounded down, never more than earned).
    EXPECT_EQ(OfflineEarnings::Pay(3, 0.25f, 10), 7u);
    // 2^24 + 1 a second is 2^24 in single precision.
    EXPECT_EQ(OfflineEarnings::Pay((1u << 24) + 1, 1.0f, 2), 2u * (1u << 24));
    EXPECT_EQ(OfflineEarnings::Pay(kMost, 1.0f, 8 * 3600), kMost);
    EXPECT_EQ(OfflineEarnings::Pay(kMost / 1000, 0.5f, 3600), kMost);
    EXPECT_EQ(OfflineEarnings::Pay(1000, 0.0f, 3600), 0u);
    EXPECT_EQ(OfflineEarnings::Pay(1000, 1.0f, 0), 0u);
}

TEST(OfflineEarningsArithmetic, TheTimeAwayReadsInHoursMinutesAndSeconds) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0s"},       {59, "59s"},       {60, "1m 0s"},      {3599, "59m 59s"},
        {3600, "1h 0m"}, {29520, "8h 12m"}, {108300, "30h 5m"}, {-5, "0s"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(OfflineEarnings::AwayText(seconds), text) << seconds;
}

} // namespace
