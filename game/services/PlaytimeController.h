#pragma once
// The SDK's session tracker. When the SDK object first starts it counts the session, decides
// whether the session is soft (at least SoftResetTime hours after the previous session's start;
// a first run always is) and then gives the first interstitial SoftInterval instead of
// InterstitialInterval; every frame it adds play time while the app has focus and is not paused.
#include "engine/core/Component.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace OrvikSDK {
class OrvikSDKSettings;
}

namespace OrvikSDK::Internal::Tools {

class PlaytimeController : public engine::Component {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Whole seconds: the stored format has no fraction, and year 1 must be representable.
    using TimePoint = std::chrono::sys_seconds;

    static constexpr std::string_view SessionCounterKey = "sessionCounter";
    static constexpr std::string_view LastSessionDateKey = "lastSessionDate";

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    // The current UTC time, from the wall clock (WallClock) unless a test sets a clock of its own
    // (empty goes back to the wall clock).
    static void SetClock(Clock clock);
    static TimePoint UtcNow();

    // Culture-invariant general format: "03/05/2024 14:07:09" for 5 March 2024.
    static std::string FormatInvariant(TimePoint time);
    // Day first: "05/03/2024 14:07:09".
    static std::string FormatDayFirst(TimePoint time);
    // Only the invariant general format, with a real date and time; nothing otherwise.
    static std::optional<TimePoint> ParseInvariant(std::string_view text);
    // 1 January of year 1, 00:00:00: the date of a session that never was.
    static TimePoint EarliestDate();

private:
    bool _isCalculatingTimer = true;
    TimePoint _lastSessionDate{};
    const OrvikSDKSettings* _settings = nullptr;
};

} // namespace OrvikSDK::Internal::Tools
