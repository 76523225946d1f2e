#include "game/services/AdvertisementManager.h"

#include "engine/ads/AdNetwork.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/services/OrvikSDKSettings.h"

namespace OrvikSDK::Internal::Advertisement {

void AdvertisementManager::ShowInterstitial(AdAction onStart, AdAction onFinish, AdAction onFailed) {
    // A request that no adapter takes has failed: its flow must not wait for an ad that will
    // never come.
    if (OnShowInterstitialEventHandler)
        OnShowInterstitialEventHandler(std::move(onStart), std::move(onFinish), std::move(onFailed));
    else if (onFailed)
        onFailed();
}

void AdvertisementManager::ShowRewardedAd(AdAction onStart, AdAction onFinish, AdAction onFailed,
                                          AdAction onSuccess) {
    // Without a handler the failure action runs before this call returns, and the other three
    // actions are dropped.
    if (OnShowRewardedVideoEventHandler)
        OnShowRewardedVideoEventHandler(std::move(onStart), std::move(onFinish), std::move(onFailed),
                                        std::move(onSuccess));
    else if (onFailed)
        onFailed();
}

void AdvertisementManager::ShowBanner() {
    if (OrvikSDKSettings::Load().AdsDisabled)
        return;
    if (OnShowBannerEventHandler)
        OnShowBannerEventHandler();
}

void AdvertisementManager::HideBanner() {
    // Unlike ShowBanner this does not look at AdsDisabled, so a hide request still reaches the
    // adapter after ads are switched off.
    if (OnHideBannerEventHandler)
        OnHideBannerEventHandler();
}

bool AdvertisementManager::IsRewardedAdReady() {
    const OrvikSDKSettings& settings = OrvikSDKSettings::Load();
    if (settings.AdsDisabled || !settings.MediationEnabled)
        return false;
    return engine::ads::AdNetwork::IsRewardedAdReady(settings.rewardedAdUnit);
}

bool AdvertisementManager::IsInterstitialdAdReady() {
    const OrvikSDKSettings& settings = OrvikSDKSettings::Load();
    if (settings.AdsDisabled || !settings.MediationEnabled)
        return false;
    return engine::ads::AdNetwork::IsInterstitialReady(settings.interstitialAdUnit);
}

void AdvertisementManager::SetInterstitialTimer(double time) {
    InterstitialTimer = time;
}

void AdvertisementManager::HoldInterstitialTimer(bool held) {
    IsInterstitialTimerHeld = held;
}

std::string AdvertisementManager::GenerateUserID() {
    std::string id(64, '0');
    // Relies on Range leaving out its upper bound: '0' + 10 would be a colon, not a digit.
    for (char& digit : id)
        digit = static_cast<char>('0' + engine::Random::Range(0, 10));
    return id;
}

void AdvertisementManager::ResetSharedState() {
    OnShowInterstitialEventHandler = {};
    OnShowRewardedVideoEventHandler = {};
    OnShowBannerEventHandler = {};
    OnHideBannerEventHandler = {};
    OnInitialized.Clear();
    InterstitialTimer = 0.0;
    IsBannerActive = false;
    IsCanShowInterstital = false;
    IsInitialized = false;
    IsInterstitialTimerHeld = false;
}

void AdvertisementManager::Awake() {
    _settings = &OrvikSDKSettings::Load();
    InterstitialTimer = _settings->InterstitialInterval;
}

void AdvertisementManager::Update() {
    if (IsInterstitialTimerHeld) {
        IsCanShowInterstital = false;
    } else if (InterstitialTimer > 0) {
        InterstitialTimer -= engine::Time::deltaTime;
        IsCanShowInterstital = false;
    } else {
        IsCanShowInterstital = true;
    }
}

} // namespace OrvikSDK::Internal::Advertisement
