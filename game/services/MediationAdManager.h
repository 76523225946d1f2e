#pragma once
// The ad-mediation adapter of the ad layer: initialises the mediation network with the
// player's consent flags, a fresh user id and the SDK key, loads interstitials and rewarded
// ads (retrying a failed load after 2, 4, 8 ... 64 seconds), runs the banner, and registers
// itself as the ad layer's show handlers. It removes itself at start unless mediation is on.
#include "game/services/AdvertisementManager.h"

#include <string>
#include <string_view>

namespace OrvikSDK::Internal::Advertisement {

class MediationAdManager : public AdvertisementManager {
public:
    void Start() override;
    void OnDestroy() override;

    // Seconds before the retry that follows the given number of failed loads in a row.
    static double RetryDelay(std::int32_t attempt);

private:
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void LoadInterstitial();
    void LoadRewardedAd();

    void ShowInterstitialHandler(AdAction onStart, AdAction onFinish, AdAction onFailed);
    void ShowRewardedHandler(AdAction onStart, AdAction onFinish, AdAction onFailed, AdAction onSuccess);
    void ShowBannerHandler();
    void HideBannerHandler();

    void OnInterstitialLoaded(const std::string& adUnitId);
    void OnInterstitialLoadFailed(const std::string& adUnitId, int errorCode);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, int errorCode);
    void OnInterstitialHidden(const std::string& adUnitId);
    void OnRewardedLoaded(const std::string& adUnitId);
    void OnRewardedLoadFailed(const std::string& adUnitId, int errorCode);
    void OnRewardedDisplayFailed(const std::string& adUnitId, int errorCode);
    void OnRewardedReceivedReward(const std::string& adUnitId);
    void OnRewardedHidden(const std::string& adUnitId);
    void RunFinishActions();
    void ScheduleRetry(std::int32_t& attempt, int errorCode, std::string_view key,
                       void (MediationAdManager::*load)());
    // The ad shown failed to display.
    void FailShownAd();

    std::string sdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    bool registered_ = false;
    // The failure action of the ad on screen, run when it fails to display.
    AdAction pendingFailure_;
};

} // namespace OrvikSDK::Internal::Advertisement
