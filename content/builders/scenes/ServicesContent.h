#pragma once
// The services' content: the SDK settings, the simulated ad network and the loading screen.
// Read and checked when the content is registered, so that a bad file stops start-up with one
// message naming the file and field.
#include "engine/ads/AdNetwork.h"
#include "engine/core/Math.h"
#include "game/services/OrvikSDKSettings.h"

#include <string>
#include <string_view>

namespace content::scenes {

inline constexpr std::string_view kOrvikSDKSettingsPath = "OrvikSDK/Settings";
inline constexpr std::string_view kAdNetworkPath = "AdNetwork";
inline constexpr std::string_view kLoadingScreenPath = "OrvikSDK/LoadingScreen";

struct LoadingScreenContent {
    float _delayBeforeLoad = 0.5f;
    float _delayAfterLoad = 0.5f;
    engine::Color background;
    engine::Color backgroundLower;
    std::string title, subtitle;
    std::string progressPrefix, progressSuffix;
    std::string consentTitle, consentBody, consentContinue, consentPrivacy;
    std::string adTitle, adRewardedTitle, adClosePrefix, adCloseSuffix, adClose;
    std::string bannerText;
    std::string countdownCaption;
};

// Each throws ContentError naming the file and the field.
OrvikSDK::OrvikSDKSettings ReadOrvikSDKSettings(const std::string& file);
engine::ads::AdNetworkConfig ReadAdNetworkConfig(const std::string& file);
LoadingScreenContent ReadLoadingScreen(const std::string& file);

// Reads all three from the content folder in use, installs the settings and configures the
// network.
void LoadServicesContent();
// What LoadServicesContent read.
const LoadingScreenContent& LoadingScreen();

} // namespace content::scenes
