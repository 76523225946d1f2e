#pragma once
// The SDK's session facts, computed once per launch by the session tracker.
#include <cstdint>
#include <string_view>

namespace OrvikSDK {

inline constexpr std::string_view Version = "0.0.1";

// One per supported analytics service.
enum class AnalyticsProvider : int { First = 0, Second = 1, Third = 2 };

// Number of this app session, 1 on the first run.
std::int32_t& SessionNumber();
// True when this session began long enough after the previous one.
bool& IsSoftSession();
// Seconds of play time in this run.
float& CurrentPlayTime();

// Accepted and ignored: no analytics service is wired to custom events.
void TrackCustomEvent(std::string_view eventName, AnalyticsProvider analyticsProviders);

// Back to the facts of a fresh process (engine reset).
void ResetSessionFacts();

} // namespace OrvikSDK
