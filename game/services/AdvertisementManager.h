#pragma once
// The SDK's ad layer. Its state is shared by the whole process: the interstitial timer, the
// readiness flags, the ready event and the show handlers that one ad-network adapter
// registers. Show requests are forwarded to those handlers; without one, a request fails at
// once (its failure action runs).
//
// Each live ad-layer component steps the shared timer once per frame, so the settings must
// switch on exactly one variant (MediationAdManager or YandexManager).
#include "engine/core/Action.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace OrvikSDK {
class OrvikSDKSettings;
}

namespace OrvikSDK::Internal::Advertisement {

// An optional action of an ad flow (start, finish, failure, success).
using AdAction = std::function<void()>;

class AdvertisementManager : public engine::Component {
public:
    using InterstitialHandler = std::function<void(AdAction onStart, AdAction onFinish, AdAction onFailed)>;
    using RewardedHandler =
        std::function<void(AdAction onStart, AdAction onFinish, AdAction onFailed, AdAction onSuccess)>;
    using BannerHandler = std::function<void()>;

    // --- state shared by the process ---
    static inline InterstitialHandler OnShowInterstitialEventHandler;
    static inline RewardedHandler OnShowRewardedVideoEventHandler;
    static inline BannerHandler OnShowBannerEventHandler;
    static inline BannerHandler OnHideBannerEventHandler;
    // Fired once, when the ad layer becomes ready.
    static inline engine::Action<> OnInitialized;
    // Seconds left before an interstitial may be shown.
    static inline double InterstitialTimer = 0.0;
    static inline bool IsBannerActive = false;
    // Refreshed only by the per-frame step: a timer reset shows in the next frame.
    static inline bool IsCanShowInterstital = false;
    static inline bool IsInitialized = false;
    // While held, the interstitial timer does not run down and no interstitial may be shown (a
    // window the player must answer first is up).
    static inline bool IsInterstitialTimerHeld = false;

    static void ShowInterstitial(AdAction onStart, AdAction onFinish, AdAction onFailed);
    static void ShowRewardedAd(AdAction onStart, AdAction onFinish, AdAction onFailed, AdAction onSuccess);
    // Nothing while ads are disabled.
    static void ShowBanner();
    static void HideBanner();
    // False while ads are disabled or mediation is off; otherwise whether the network holds a
    // loaded ad for the unit.
    static bool IsRewardedAdReady();
    static bool IsInterstitialdAdReady();
    static void SetInterstitialTimer(double time);
    static void HoldInterstitialTimer(bool held);
    // 64 decimal digits.
    static std::string GenerateUserID();

    // Back to the state of a fresh process (engine reset).
    static void ResetSharedState();

    void Awake() override;
    void Update() override;

protected:
    const OrvikSDKSettings* _settings = nullptr;
    // The pending finish and success actions of the ad being shown.
    std::vector<AdAction> OnFinishAdEventHandler;
    AdAction OnFinishRewardedVideoWithSuccessEventHandler;
    std::int32_t interstitialRetryAttempt = 0;
    std::int32_t rewardedRetryAttempt = 0;
};

} // namespace OrvikSDK::Internal::Advertisement
