#pragma once
// The ad mediation network, simulated: the calls and events of a mediation SDK, with what the
// network answers taken from a configuration (content/AdNetwork.json) or scripted by tests.
//
//   AdNetwork::SetHasUserConsent(true); ... AdNetwork::SetSdkKey(key);
//   AdNetwork::OnSdkInitializedEvent.Add([] { AdNetwork::LoadInterstitial(unit); });
//   AdNetwork::InitializeSdk();
//
// Everything runs on the main thread. Nothing answers inside a call: initialisation, loads,
// displays and closes are reported later, from Update, which the frame loop runs once per frame
// on unscaled time (a real network answers from its own clock, not the game's).
//
// On screen an ad is full-screen: the one showing is AdOnScreen(); it can be closed once its
// length has passed (CloseAd, the close button of the simulated panel). A rewarded ad reports
// its reward when the player closes it, just before it reports that it is hidden; it cannot be
// closed before its length has passed, so every close earns the reward. The banner is a strip
// at the bottom of the screen.
#include "engine/core/Action.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ads {

struct AdNetworkConfig {
    // Seconds from InitializeSdk to the initialised event.
    double initDelay = 1.0;
    // Seconds from a load request to its loaded or failed event.
    double loadDelay = 1.0;
    // Seconds before a full-screen ad may be closed.
    double adLength = 5.0;
    // Share of loads that are filled, and of shows that fail to display (0 to 1).
    double fillRate = 1.0;
    double displayFailRate = 0.0;
    // Error codes a failed load or display reports, picked at random.
    std::vector<int> failureCodes{204};
    std::uint64_t seed = 1;
};

enum class AdKind { Interstitial, Rewarded };
enum class BannerPosition { TopCenter, BottomCenter };

// The events of one kind of full-screen ad, each with the ad-unit id.
struct AdEvents {
    Action<const std::string&> OnAdLoadedEvent;
    Action<const std::string&, int> OnAdLoadFailedEvent;
    Action<const std::string&> OnAdDisplayedEvent;
    Action<const std::string&, int> OnAdDisplayFailedEvent;
    // The player closed the ad.
    Action<const std::string&> OnAdHiddenEvent;
    // Rewarded ads only: the video was watched to its end and closed (sent just before
    // OnAdHiddenEvent).
    Action<const std::string&> OnAdReceivedRewardEvent;
};

struct AdOnScreenInfo {
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    double elapsed = 0;
    double length = 0;
    bool canClose() const { return elapsed >= length; }
    double secondsToClose() const { return elapsed >= length ? 0.0 : length - elapsed; }
};

// Error code of a request the network refuses at once (not initialised, empty ad unit).
inline constexpr int kErrorNotReady = -1;

class AdNetwork {
public:
    // The configuration also reseeds the network's own random numbers.
    static void Configure(const AdNetworkConfig& config);
    static const AdNetworkConfig& config();

    // --- privacy and identity, before initialising ---
    static void SetHasUserConsent(bool value);
    static void SetIsAgeRestrictedUser(bool value);
    static void SetDoNotSell(bool value);
    static bool HasUserConsent();
    static bool IsAgeRestrictedUser();
    static bool IsDoNotSell();
    static void SetUserId(std::string userId);
    static void SetSdkKey(std::string sdkKey);
    // Never logged; readable for tests of who set what.
    static const std::string& userId();
    static const std::string& sdkKey();

    // Reports OnSdkInitializedEvent initDelay seconds later. Without an SDK key the network
    // never initialises (a warning says so).
    static void InitializeSdk();
    static bool IsInitialized();
    static inline Action<> OnSdkInitializedEvent;

    // --- full-screen ads ---
    static AdEvents& Interstitial();
    static AdEvents& Rewarded();
    static AdEvents& Events(AdKind kind);
    static void LoadInterstitial(std::string_view adUnitId);
    static bool IsInterstitialReady(std::string_view adUnitId);
    static void ShowInterstitial(std::string_view adUnitId);
    static void LoadRewardedAd(std::string_view adUnitId);
    static bool IsRewardedAdReady(std::string_view adUnitId);
    static void ShowRewardedAd(std::string_view adUnitId);
    static void Load(AdKind kind, std::string_view adUnitId);
    static bool IsReady(AdKind kind, std::string_view adUnitId);
    // An ad that is not loaded, or a second ad while one is on screen, fails to display.
    static void Show(AdKind kind, std::string_view adUnitId);

    // The full-screen ad on screen, if any.
    static const AdOnScreenInfo* AdOnScreen();
    // The close button: true when an ad was on screen and its length had passed.
    static bool CloseAd();

    // --- banner ---
    static void CreateBanner(std::string_view adUnitId, BannerPosition position, const Color& background);
    static void SetBannerExtraParameter(std::string_view adUnitId, std::string_view key,
                                        std::string_view value);
    static void ShowBanner(std::string_view adUnitId);
    static void HideBanner(std::string_view adUnitId);
    static bool IsBannerCreated();
    static bool IsBannerShowing();
    static BannerPosition bannerPosition();
    static Color bannerBackground();
    // "" when the parameter was not set.
    static std::string BannerExtraParameter(std::string_view key);

    // --- scripting (tests, automation) ---
    // The next loads of a kind answer with these codes in order: 0 fills, anything else fails
    // with that code. Once the list is used up, the configuration decides again.
    static void ScriptLoads(AdKind kind, std::vector<int> codes);
    // The next shows of a kind: 0 displays, anything else fails to display with that code.
    static void ScriptDisplays(AdKind kind, std::vector<int> codes);
    // Load requests made so far, by kind.
    static int loadRequests(AdKind kind);

    // Delivers what is due: the frame loop calls it once per frame.
    static void Update(double unscaledDeltaSeconds);
    // Seconds of network time since the last reset.
    static double now();
    // A fresh network under the same configuration, reseeded, with no subscribers (engine
    // reset).
    static void Reset();
};

} // namespace engine::ads
