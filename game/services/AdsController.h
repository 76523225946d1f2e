#pragma once
// The game's ad cadence. After the ad layer's interstitial timer has run down, it waits
// AutoplayInterval - CountdownInterval seconds, shows the countdown for CountdownInterval
// seconds and requests an interstitial half a second after it; an upgrade bought while an
// interstitial is due brings it forward to two seconds after the purchase, without countdown.
// Rewarded videos for the upgrade buttons go through ShowRewarded.
//
// A flow that comes to nothing (refused, failed to display, dropped for want of an adapter)
// ends in its failure action: the countdown hides, the trying flag clears and the check routine
// starts again; after a failed interstitial the next try waits a full InterstitialInterval. A
// rewarded video that cancelled a countdown's interstitial takes the countdown down when it ends.
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/economy/UpgradesWindow.h"
#include "game/foundation/Singleton.h"

#include <functional>

namespace OrvikSDK {
class OrvikSDKSettings;
}

class AdsController : public Singleton<AdsController> {
public:
    using AdAction = std::function<void()>;

    // Every action is optional. The video is shown only when one is ready and the first
    // interstitial has been shown; otherwise a warning is logged and nothing runs.
    void ShowRewarded(AdAction OnStartAdEvent = {}, AdAction OnFinishAdEvent = {},
                      AdAction OnFailedAdEvent = {}, AdAction OnFinishRewardedVideoWithSuccessEvent = {});
    // A rewarded video offered away from the upgrade cards (the welcome-back window's x2): shown
    // whenever one is ready, before the first interstitial too. False, with nothing run, when
    // none is ready; otherwise the flow ends in `finish` (the video closed) or `failed` (it could
    // not be shown), after `success` when it was watched to its end.
    bool ShowRewardedOffer(AdAction finish, AdAction failed, AdAction success);
    // True once an interstitial has finished since ads started.
    static bool FirstInterShown() { return _firstInterShown; }
    // Subscriber of the upgrades window's OnUpgrade.
    void HandleUpgrade(UpgradesWindow::UpgradeType type);
    void StartInterstitialWaiting();

    // True from the moment an ad flow is committed until it ends.
    static bool TryingToShowAd() { return _tryingToShowAd; }
    // Whether an interstitial request is scheduled.
    bool InterstitialPending() const { return _interTween.IsActive(); }
    bool CheckRoutineRunning() const { return _interCheckCoroutine.IsRunning(); }

    // Back to the state of a fresh process (engine reset).
    static void ResetSharedState();

    void Start() override;
    void OnDestroy() override;

private:
    void StartAdsShowing();
    void StartRewarded(AdAction start, AdAction finish, AdAction failed, AdAction success);
    engine::Routine CheckRoutine();
    void RestartCheckRoutine();
    void OnInterstitialFinished();
    void OnInterstitialFailed();
    void OnCountdownInterstitialFailed();
    // The end of a rewarded video's flow, watched or failed.
    void OnRewardedEnded();
    AdAction Guarded(void (AdsController::*step)());
    static void SetCountdownActive(bool value);

    engine::RoutineHandle _interCheckCoroutine;
    engine::Tween _interTween;
    const OrvikSDK::OrvikSDKSettings* _settings = nullptr;
    bool _subscribed = false;
    static inline bool _tryingToShowAd = false;
    static inline bool _firstInterShown = false;
};
