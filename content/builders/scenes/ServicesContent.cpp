/*
 * Turns three JSON files into checked settings and passes them on: the SDK settings are installed,
 * the ad network is configured, and the loading screen's values stay in a variable of this file. A
 * reader parses its file, looks fields up through a JsonFields that also knows the file name, and
 * stops at the first bad value. LoadServicesContent has to run before LoadingScreen, which until
 * then returns a struct with default values.
 */
#include "content/builders/scenes/ServicesContent.h"

#include "content/builders/ConfigAssets.h"
#include "content/builders/JsonFields.h"

#include <cmath>

namespace content::scenes {

namespace {
LoadingScreenContent g_loadingScreen;

float Seconds(const JsonFields& f, std::string_view name) {
    const float value = f.Float(name);
    // Negating the comparison also refuses NaN, for which value >= 0 is false; a test for value <
    // 0 would let it through.
    if (!(value >= 0.0f))
        f.Fail(name, "must be 0 or more seconds");
    return value;
}

float Share(const JsonFields& f, std::string_view name) {
    const float value = f.Float(name);
    if (!(value >= 0.0f && value <= 1.0f))
        f.Fail(name, "must lie between 0 and 1");
    return value;
}
} // namespace

OrvikSDK::OrvikSDKSettings ReadOrvikSDKSettings(const std::string& file) {
    const Json json = ReadJsonFile(file);
    const JsonFields f(json, file);
    OrvikSDK::OrvikSDKSettings s;
    s.AdsDisabled = f.Bool("AdsDisabled");
    s.InterstitialInterval = f.Float("InterstitialInterval");
    s.RewardedInterval = f.Float("RewardedInterval");
    s.SoftInterval = f.Float("SoftInterval");
    s.CountdownInterval = f.Float("CountdownInterval");
    s.AutoplayInterval = f.Float("AutoplayInterval");
    s.SoftResetTime = f.Float("SoftResetTime");
    s.MediationEnabled = f.Bool("MediationEnabled");
    s.mediationSdkKey = f.String("mediationSdkKey");
    s.interstitialAdUnit = f.String("interstitialAdUnit");
    s.rewardedAdUnit = f.String("rewardedAdUnit");
    s.bannerAdUnit = f.String("bannerAdUnit");
    s.YandexGames = f.Bool("YandexGames");
    s.YandexSDKKey = f.String("YandexSDKKey");
    s.WithGDRP = f.Bool("WithGDRP");
    s.PrivacyLink = f.String("PrivacyLink");
    // Newer than the other settings: a file without it keeps the default.
    if (f.Has("AdLayerTimeout"))
        s.AdLayerTimeout = f.Float("AdLayerTimeout");
    const std::string problem = s.Validate();
    if (!problem.empty()) {
        // Validate's text is split as "field: message". In "SoftInterval: too short" the colon is
        // at 12, so the field is the first 12 characters and the message starts at 14, past the
        // colon and the space.
        const auto colon = problem.find(':');
        f.Fail(problem.substr(0, colon), problem.substr(colon + 2));
    }
    return s;
}

engine::ads::AdNetworkConfig ReadAdNetworkConfig(const std::string& file) {
    const Json json = ReadJsonFile(file);
    const JsonFields f(json, file);
    engine::ads::AdNetworkConfig c;
    c.initDelay = Seconds(f, "initDelay");
    c.loadDelay = Seconds(f, "loadDelay");
    c.adLength = Seconds(f, "adLength");
    c.fillRate = Share(f, "fillRate");
    c.displayFailRate = Share(f, "displayFailRate");
    const std::vector<int> codes = f.IntList("failureCodes", 1);
    // The index goes into the message, so the codes 3, 0 are reported as failureCodes[1].
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == 0)
            f.Fail("failureCodes[" + std::to_string(i) + "]",
                   "0 means success; a failure needs another code");
    c.failureCodes = codes;
    c.seed = f.U64("seed");
    return c;
}

LoadingScreenContent ReadLoadingScreen(const std::string& file) {
    const Json json = ReadJsonFile(file);
    const JsonFields f(json, file);
    LoadingScreenContent c;
    c._delayBeforeLoad = Seconds(f, "_delayBeforeLoad");
    c._delayAfterLoad = Seconds(f, "_delayAfterLoad");
    c.background = f.Rgba("background");
    c.backgroundLower = f.Rgba("backgroundLower");
    // The first row spells out std::pair so that the list's type can be deduced for the bare
    // braces below it. A text added to the struct needs a row here, or it stays empty.
    for (auto [name, field] : {std::pair{"title", &c.title},
                               {"subtitle", &c.subtitle},
                               {"progressPrefix", &c.progressPrefix},
                               {"progressSuffix", &c.progressSuffix},
                               {"consentTitle", &c.consentTitle},
                               {"consentBody", &c.consentBody},
                               {"consentContinue", &c.consentContinue},
                               {"consentPrivacy", &c.consentPrivacy},
                               {"adTitle", &c.adTitle},
                               {"adRewardedTitle", &c.adRewardedTitle},
                               {"adClosePrefix", &c.adClosePrefix},
                               {"adCloseSuffix", &c.adCloseSuffix},
                               {"adClose", &c.adClose},
                               {"bannerText", &c.bannerText},
                               {"countdownCaption", &c.countdownCaption}})
        *field = f.String(name);
    return c;
}

void LoadServicesContent() {
    // A file is read in full before its result takes effect. If a later one throws, the earlier
    // results stay in place.
    OrvikSDK::OrvikSDKSettings::Install(ReadOrvikSDKSettings(ConfigAssets::FileOf(kOrvikSDKSettingsPath)));
    engine::ads::AdNetwork::Configure(ReadAdNetworkConfig(ConfigAssets::FileOf(kAdNetworkPath)));
    g_loadingScreen = ReadLoadingScreen(ConfigAssets::FileOf(kLoadingScreenPath));
}

// The reference is to the variable itself, so a caller that keeps it sees the values of a later
// load.
const LoadingScreenContent& LoadingScreen() {
    return g_loadingScreen;
}

} // namespace content::scenes
