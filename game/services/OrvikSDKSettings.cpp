/*
 * Keeps at most one installed settings object for the whole process. Install copies its argument
 * into that slot, Uninstall empties it, and Load returns the slot's content or, when it is empty,
 * the built-in defaults. Install does not run Validate, so a caller that wants checked settings
 * must validate them first.
 */
#include "game/services/OrvikSDKSettings.h"

#include <cmath>
#include <optional>

namespace OrvikSDK {

namespace {
std::optional<OrvikSDKSettings>& Installed() {
    static std::optional<OrvikSDKSettings> settings;
    return settings;
}
} // namespace

const OrvikSDKSettings& OrvikSDKSettings::Load() {
    static const OrvikSDKSettings defaults;
    // The returned reference points into the shared slot, so a later Install changes the values
    // its holders see, and it must not be used after Uninstall.
    const auto& installed = Installed();
    return installed ? *installed : defaults;
}

void OrvikSDKSettings::Install(const OrvikSDKSettings& settings) {
    Installed() = settings;
}

void OrvikSDKSettings::Uninstall() {
    Installed().reset();
}

std::string OrvikSDKSettings::Validate() const {
    const struct {
        const char* name;
        float value;
    } durations[] = {{"InterstitialInterval", InterstitialInterval},
                     {"RewardedInterval", RewardedInterval},
                     {"SoftInterval", SoftInterval},
                     {"CountdownInterval", CountdownInterval},
                     {"AutoplayInterval", AutoplayInterval},
                     {"SoftResetTime", SoftResetTime},
                     {"AdLayerTimeout", AdLayerTimeout}};
    // Finite values are settled first, so the comparison of intervals below never meets a NaN.
    for (const auto& d : durations)
        if (!std::isfinite(d.value) || d.value < 0)
            return std::string(d.name) + ": must be a number of 0 or more";
    if (AutoplayInterval < CountdownInterval)
        return "AutoplayInterval: must be at least CountdownInterval";
    // Equal flags mean both layers or neither.
    if (MediationEnabled == YandexGames)
        return "MediationEnabled, YandexGames: exactly one ad layer must be enabled";
    if (MediationEnabled) {
        if (mediationSdkKey.empty())
            return "mediationSdkKey: must not be empty while MediationEnabled";
        if (interstitialAdUnit.empty())
            return "interstitialAdUnit: must not be empty while MediationEnabled";
        if (rewardedAdUnit.empty())
            return "rewardedAdUnit: must not be empty while MediationEnabled";
    }
    return {};
}

} // namespace OrvikSDK
