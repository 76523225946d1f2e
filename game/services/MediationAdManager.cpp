/*
 * Connects the game's show requests to the mediation network. Start configures the network and
 * installs the show handlers; once the network reports itself initialised, the ad events are
 * wired, the first loads begin and the ad layer is announced ready. A show request stores its
 * callbacks and then displays the ad, and the network's later events decide which of them run:
 * hidden runs the finish actions, reward runs the success action, display failure runs only the
 * failure action. After an ad is hidden or fails to display, the next one of its kind is loaded.
 */
#include "game/services/MediationAdManager.h"

#include "engine/ads/AdNetwork.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/services/OrvikSDKSettings.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace OrvikSDK::Internal::Advertisement {

using engine::Debug;
using engine::ads::AdNetwork;

namespace {
std::string BoolText(bool value) {
    return value ? "True" : "False";
}
std::string DelayText(double seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}
} // namespace

double MediationAdManager::RetryDelay(std::int32_t attempt) {
    // The exponent is held between 0 and 6: attempt 1 gives 2 seconds, attempt 3 gives 8, and
    // attempt 6 or higher gives 64. A count of zero or below gives 1 second.
    return std::pow(2.0, std::min(6, std::max(0, attempt)));
}

void MediationAdManager::Start() {
    if (!_settings->MediationEnabled) {
        // Off at once: the shared timer must not be stepped by this one in its last frame.
        SetEnabled(false);
        engine::Destroy(this);
        return;
    }
    sdkKey = _settings->mediationSdkKey;
    interstitialAdUnitId = _settings->interstitialAdUnit;
    rewardedAdUnitId = _settings->rewardedAdUnit;
    bannerAdUnitId = _settings->bannerAdUnit;

    AdNetwork::SetHasUserConsent(true);
    AdNetwork::SetIsAgeRestrictedUser(false);
    AdNetwork::SetDoNotSell(true);
    // Subscribed before InitializeSdk, so that a completion reported during that call still
    // reaches the handler.
    AdNetwork::OnSdkInitializedEvent.Add(this, &MediationAdManager::OnSdkInitialized);
    AdNetwork::SetUserId(GenerateUserID());
    AdNetwork::SetSdkKey(sdkKey);
    AdNetwork::InitializeSdk();

    // The handlers are not cleared in OnDestroy, so they capture a Ref and test it instead of
    // holding a bare this. Once the component is gone, a show request ends in onFailed, so its
    // caller is not left waiting, and a banner request does nothing.
    const engine::Ref<MediationAdManager> self(this);
    OnShowRewardedVideoEventHandler = [self](AdAction onStart, AdAction onFinish, AdAction onFailed,
                                             AdAction onSuccess) {
        if (self)
            self->ShowRewardedHandler(std::move(onStart), std::move(onFinish), std::move(onFailed),
                                      std::move(onSuccess));
        else if (onFailed)
            onFailed();
    };
    OnShowInterstitialEventHandler = [self](AdAction onStart, AdAction onFinish, AdAction onFailed) {
        if (self)
            self->ShowInterstitialHandler(std::move(onStart), std::move(onFinish), std::move(onFailed));
        else if (onFailed)
            onFailed();
    };
    OnShowBannerEventHandler = [self] {
        if (self)
            self->ShowBannerHandler();
    };
    OnHideBannerEventHandler = [self] {
        if (self)
            self->HideBannerHandler();
    };
    // Tells OnDestroy that there are subscriptions to undo. An instance that removed itself above
    // because mediation is off never sets it.
    registered_ = true;
}

void MediationAdManager::OnDestroy() {
    if (!registered_)
        return;
    // The network's events are reached through static members and can outlast this component, so
    // each handler added here or in the Initialize methods is taken off again. A new subscription
    // needs its matching removal in this method.
    AdNetwork::OnSdkInitializedEvent.Remove(this, &MediationAdManager::OnSdkInitialized);
    auto& interstitial = AdNetwork::Interstitial();
    interstitial.OnAdLoadedEvent.Remove(this, &MediationAdManager::OnInterstitialLoaded);
    interstitial.OnAdLoadFailedEvent.Remove(this, &MediationAdManager::OnInterstitialLoadFailed);
    interstitial.OnAdDisplayFailedEvent.Remove(this, &MediationAdManager::OnInterstitialDisplayFailed);
    interstitial.OnAdHiddenEvent.Remove(this, &MediationAdManager::OnInterstitialHidden);
    auto& rewarded = AdNetwork::Rewarded();
    rewarded.OnAdLoadedEvent.Remove(this, &MediationAdManager::OnRewardedLoaded);
    rewarded.OnAdLoadFailedEvent.Remove(this, &MediationAdManager::OnRewardedLoadFailed);
    rewarded.OnAdDisplayFailedEvent.Remove(this, &MediationAdManager::OnRewardedDisplayFailed);
    rewarded.OnAdReceivedRewardEvent.Remove(this, &MediationAdManager::OnRewardedReceivedReward);
    rewarded.OnAdHiddenEvent.Remove(this, &MediationAdManager::OnRewardedHidden);
}

void MediationAdManager::OnSdkInitialized() {
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    // The banner is created and the first loads are requested before the announcement, so a
    // listener that asks for a banner at once comes after its creation. The flag is set before the
    // event so that listeners reading it see true.
    IsInitialized = true;
    OnInitialized.Invoke();
}

void MediationAdManager::InitializeInterstitialAds() {
    auto& events = AdNetwork::Interstitial();
    // Handlers are attached before the first load is requested, so that its result cannot arrive
    // unheard.
    events.OnAdLoadedEvent.Add(this, &MediationAdManager::OnInterstitialLoaded);
    events.OnAdLoadFailedEvent.Add(this, &MediationAdManager::OnInterstitialLoadFailed);
    events.OnAdDisplayFailedEvent.Add(this, &MediationAdManager::OnInterstitialDisplayFailed);
    events.OnAdHiddenEvent.Add(this, &MediationAdManager::OnInterstitialHidden);
    LoadInterstitial();
}

void MediationAdManager::InitializeRewardedAds() {
    auto& events = AdNetwork::Rewarded();
    events.OnAdLoadedEvent.Add(this, &MediationAdManager::OnRewardedLoaded);
    events.OnAdLoadFailedEvent.Add(this, &MediationAdManager::OnRewardedLoadFailed);
    events.OnAdDisplayFailedEvent.Add(this, &MediationAdManager::OnRewardedDisplayFailed);
    events.OnAdReceivedRewardEvent.Add(this, &MediationAdManager::OnRewardedReceivedReward);
    events.OnAdHiddenEvent.Add(this, &MediationAdManager::OnRewardedHidden);
    LoadRewardedAd();
}

void MediationAdManager::InitializeBannerAds() {
    // With no banner unit in the settings, no banner is created; interstitials and rewarded ads
    // are unaffected.
    if (bannerAdUnitId.empty())
        return;
    AdNetwork::CreateBanner(bannerAdUnitId, engine::ads::BannerPosition::BottomCenter,
                            engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    AdNetwork::SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
}

void MediationAdManager::LoadInterstitial() {
    Debug::Log("Loading Interstitial");
    AdNetwork::LoadInterstitial(interstitialAdUnitId);
}

void MediationAdManager::LoadRewardedAd() {
    Debug::Log("Loading rewarded ad");
    AdNetwork::LoadRewardedAd(rewardedAdUnitId);
}

void MediationAdManager::ShowInterstitialHandler(AdAction onStart, AdAction onFinish, AdAction onFailed) {
    // Two conditions must hold: an ad is loaded, and the shared IsCanShowInterstital flag permits
    // showing it. If either fails, only onFailed runs and no callback is stored.
    if (AdNetwork::IsInterstitialReady(interstitialAdUnitId) && IsCanShowInterstital) {
        if (onStart)
            onStart();
        // Callbacks are stored before the ad is shown, because a display failure reported during
        // the call must already find pendingFailure_. The finish action is appended to a list and
        // may be empty; RunFinishActions skips empty ones.
        OnFinishAdEventHandler.push_back(std::move(onFinish));
        pendingFailure_ = std::move(onFailed);
        AdNetwork::ShowInterstitial(interstitialAdUnitId);
        Debug::Log("Showing Interstitial Ad");
    } else if (onFailed) {
        onFailed();
    }
    Debug::Log("is CanShow Interstital - " + BoolText(IsCanShowInterstital));
}

void MediationAdManager::ShowRewardedHandler(AdAction onStart, AdAction onFinish, AdAction onFailed,
                                             AdAction onSuccess) {
    if (AdNetwork::IsRewardedAdReady(rewardedAdUnitId)) {
        if (onStart)
            onStart();
        OnFinishAdEventHandler.push_back(std::move(onFinish));
        // Kept apart from the finish actions: it runs only on the reward event, while finish
        // actions run when the ad is hidden, rewarded or not.
        OnFinishRewardedVideoWithSuccessEventHandler = std::move(onSuccess);
        pendingFailure_ = std::move(onFailed);
        Debug::Log("Showing rewarded ad");
        AdNetwork::ShowRewardedAd(rewardedAdUnitId);
    } else {
        if (onFailed)
            onFailed();
        Debug::Log("Rewarded Ad not ready");
    }
}

void MediationAdManager::ShowBannerHandler() {
    // IsBannerActive makes repeated show or hide requests harmless: only a change of state reaches
    // the network.
    if (IsBannerActive)
        return;
    AdNetwork::ShowBanner(bannerAdUnitId);
    IsBannerActive = true;
}

void MediationAdManager::HideBannerHandler() {
    if (!IsBannerActive)
        return;
    AdNetwork::HideBanner(bannerAdUnitId);
    IsBannerActive = false;
}

void MediationAdManager::RunFinishActions() {
    // Taken first: a finish action may start the next ad flow.
    std::vector<AdAction> actions;
    actions.swap(OnFinishAdEventHandler);
    // The ad was displayed, so its failure action is dropped before the finish actions run.
    // Clearing it afterwards could erase the failure action of an ad that one of them has just
    // started.
    pendingFailure_ = {};
    for (auto& action : actions)
        if (action)
            action();
}

void MediationAdManager::OnInterstitialLoaded(const std::string&) {
    // Ends the run of failures, so the next failed load waits 2 seconds again and not the longer
    // delay reached before.
    interstitialRetryAttempt = 0;
    Debug::Log("Interstitial loaded");
}

void MediationAdManager::ScheduleRetry(std::int32_t& attempt, int errorCode, std::string_view key,
                                       void (MediationAdManager::*load)()) {
    // Raised before the delay is computed, so the first failure waits 2 seconds. The reference is
    // to the counter of one kind of ad, so interstitials and rewarded ads back off independently.
    attempt += 1;
    const double delay = RetryDelay(attempt);
    Debug::Log("Load failed: " + std::to_string(errorCode) + "\nRetrying in " + DelayText(delay) + "s...");
    Invoke(key, static_cast<float>(delay), [this, load] { (this->*load)(); });
}

void MediationAdManager::FailShownAd() {
    // The flow that asked for the ad ends in its failure action; its finish and success actions
    // are dropped so that they cannot run on a later ad.
    OnFinishAdEventHandler.clear();
    OnFinishRewardedVideoWithSuccessEventHandler = {};
    // The field is emptied before the call, because the failure action may request another ad,
    // which stores its own failure action there.
    AdAction failure = std::exchange(pendingFailure_, {});
    if (failure)
        failure();
}

void MediationAdManager::OnInterstitialLoadFailed(const std::string&, int errorCode) {
    ScheduleRetry(interstitialRetryAttempt, errorCode, "LoadInterstitial",
                  &MediationAdManager::LoadInterstitial);
    Debug::Log("Interstitial failed to load with error code: " + std::to_string(errorCode));
}

void MediationAdManager::OnInterstitialHidden(const std::string&) {
    RunFinishActions();
    // Set after the finish actions, so the interval from the settings stands whatever those
    // actions did to the timer.
    InterstitialTimer = _settings->InterstitialInterval;
    Debug::Log("Interstitial dismissed");
    LoadInterstitial();
}

void MediationAdManager::OnInterstitialDisplayFailed(const std::string&, int errorCode) {
    Debug::Log("Interstitial failed to display with error code: " + std::to_string(errorCode));
    // The replacement is requested before the failure action hands control to the caller's code.
    LoadInterstitial();
    FailShownAd();
}

void MediationAdManager::OnRewardedLoaded(const std::string&) {
    rewardedRetryAttempt = 0;
    Debug::Log("Rewarded ad loaded");
}

void MediationAdManager::OnRewardedLoadFailed(const std::string&, int errorCode) {
    ScheduleRetry(rewardedRetryAttempt, errorCode, "LoadRewardedAd", &MediationAdManager::LoadRewardedAd);
    Debug::Log("Rewarded ad failed to load with error code: " + std::to_string(errorCode));
}

void MediationAdManager::OnRewardedReceivedReward(const std::string&) {
    // Taken out of the field before it runs, so a second reward event for the same ad finds
    // nothing and the player is rewarded once.
    AdAction success = std::exchange(OnFinishRewardedVideoWithSuccessEventHandler, {});
    Debug::Log("Rewarded ad received reward");
    if (success)
        success();
}

void MediationAdManager::OnRewardedHidden(const std::string&) {
    LoadRewardedAd();
    RunFinishActions();
    // A rewarded ad also sets the interstitial timer, with its own interval, so the two kinds of
    // ad share one wait.
    InterstitialTimer = _settings->RewardedInterval;
    Debug::Log("Rewarded ad dismissed");
}

void MediationAdManager::OnRewardedDisplayFailed(const std::string&, int errorCode) {
    LoadRewardedAd();
    Debug::Log("Rewarded ad failed to display with error code: " + std::to_string(errorCode));
    FailShownAd();
}

} // namespace OrvikSDK::Internal::Advertisement
