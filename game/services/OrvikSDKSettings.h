#pragma once
// The SDK's settings asset: ad intervals, ad switches, service keys, the consent switch and the
// privacy page. Authored in content "OrvikSDK/Settings"; the content loader reads and checks it
// once at start-up and installs it here, and every part of the SDK reads it through Load().
#include <string>
#include <string_view>

namespace OrvikSDK {

class OrvikSDKSettings {
public:
    static constexpr std::string_view SETTING_FOLDER = "OrvikSDK";
    static constexpr std::string_view SETTING_NAME = "Settings";

    // Authored values, named as in the content file.
    bool AdsDisabled = false;
    // Seconds.
    float InterstitialInterval = 60.0f;
    float RewardedInterval = 60.0f;
    float SoftInterval = 30.0f;
    float CountdownInterval = 3.0f;
    float AutoplayInterval = 5.0f;
    // Hours.
    float SoftResetTime = 24.0f;
    bool MediationEnabled = true;
    // Credentials: never logged.
    std::string mediationSdkKey;
    std::string interstitialAdUnit;
    std::string rewardedAdUnit;
    // Empty: no banner.
    std::string bannerAdUnit;
    bool YandexGames = false;
    std::string YandexSDKKey;
    bool WithGDRP = true;
    std::string PrivacyLink;
    // Seconds the loader waits for the ad layer once the SDK is switched on, before it lets
    // the game run without ads.
    float AdLayerTimeout = 10.0f;

    // The installed settings (built-in defaults until content installs its own).
    static const OrvikSDKSettings& Load();
    static void Install(const OrvikSDKSettings& settings);
    // Back to the built-in defaults.
    static void Uninstall();

    // Empty when the settings can be used; otherwise what is wrong, naming the field.
    std::string Validate() const;
};

} // namespace OrvikSDK
