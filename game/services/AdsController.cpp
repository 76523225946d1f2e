#include "game/services/AdsController.h"

#include "engine/core/Debug.h"
#include "engine/tween/Tweens.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/InterCountdownUI.h"
#include "game/services/OrvikSDKSettings.h"

#include <sstream>

using ORVIK::Common::Interface::InterCountdownUI;
using OrvikSDK::Internal::Advertisement::AdvertisementManager;

void AdsController::ResetSharedState() {
    _tryingToShowAd = false;
    _firstInterShown = false;
}

void AdsController::Start() {
    _settings = &OrvikSDK::OrvikSDKSettings::Load();
    if (AdvertisementManager::IsInitialized) {
        StartAdsShowing();
    } else {
        // Lives as long as this controller.
        AdvertisementManager::OnInitialized.Add(this, [this] { StartAdsShowing(); });
    }
}

void AdsController::OnDestroy() {
    // The flag stays false when there was no window at StartAdsShowing. The window is looked up
    // again because it may be gone by now.
    if (!_subscribed)
        return;
    if (UpgradesWindow* upgrades = UpgradesWindow::Current())
        upgrades->OnUpgrade.Remove(this, &AdsController::HandleUpgrade);
}

void AdsController::StartAdsShowing() {
    // The flag is static and may still be true from an earlier controller. Clearing it blocks
    // rewarded videos until an interstitial finishes under this one.
    _firstInterShown = false;
    if (UpgradesWindow* upgrades = UpgradesWindow::Current()) {
        upgrades->OnUpgrade.Add(this, &AdsController::HandleUpgrade);
        _subscribed = true;
    }
    AdvertisementManager::ShowBanner();
    _interCheckCoroutine = StartRoutine(CheckRoutine());
}

void AdsController::StartInterstitialWaiting() {
    _interCheckCoroutine = StartRoutine(CheckRoutine());
}

void AdsController::SetCountdownActive(bool value) {
    if (InterCountdownUI* countdown = InterCountdownUI::Instance())
        countdown->SetActive(value);
}

engine::Routine AdsController::CheckRoutine() {
    // One frame first: the ad layer's step must refresh its flag after a timer reset.
    co_await engine::NextFrame();
    co_await engine::WaitUntil([] { return AdvertisementManager::IsCanShowInterstital; });
    // With an AutoplayInterval of 10 and a CountdownInterval of 3, this waits 7 seconds, the
    // countdown takes 3, and the request goes out 0.5 later, 10.5 seconds after the interstitial
    // became due.
    co_await engine::WaitForSeconds(_settings->AutoplayInterval - _settings->CountdownInterval);
    // Another flow may have committed during the waits. The check can simply end, because the end
    // of that flow starts a new one.
    if (_tryingToShowAd)
        co_return;
    _tryingToShowAd = true;
    if (InterCountdownUI* countdown = InterCountdownUI::Instance()) {
        countdown->SetActive(true);
        countdown->SetCountdown(_settings->CountdownInterval);
    }
    _interTween = engine::Tweens::DelayedCall(this, _settings->CountdownInterval + 0.5f,
                                              [this] {
                                                  std::ostringstream timer;
                                                  timer << AdvertisementManager::InterstitialTimer;
                                                  engine::Debug::LogWarning("Time for inter " + timer.str());
                                                  // The countdown stays on screen until the ad starts
                                                  // or fails, so both paths have to hide it: the start
                                                  // action directly, the failure action through
                                                  // OnCountdownInterstitialFailed.
                                                  AdvertisementManager::ShowInterstitial(
                                                      [] { SetCountdownActive(false); },
                                                      Guarded(&AdsController::OnInterstitialFinished),
                                                      Guarded(&AdsController::OnCountdownInterstitialFailed));
                                              })
                      .SetUpdate(true)
                      .SetTarget(this);
}

// Wraps a step in an action that holds a reference instead of a bare this, so a callback that
// arrives after the controller is gone does nothing.
AdsController::AdAction AdsController::Guarded(void (AdsController::*step)()) {
    // Ad actions can outlive the scene that asked for the ad.
    return [self = engine::Ref<AdsController>(this), step] {
        if (AdsController* controller = self.Get())
            (controller->*step)();
    };
}

void AdsController::RestartCheckRoutine() {
    // Stopping the stored routine first keeps two checks from running side by side, each with its
    // own countdown.
    StopRoutine(_interCheckCoroutine);
    _interCheckCoroutine = StartRoutine(CheckRoutine());
}

void AdsController::OnInterstitialFinished() {
    // The new check waits at least one frame before it reads _tryingToShowAd, so clearing the flag
    // after the restart is early enough.
    RestartCheckRoutine();
    _tryingToShowAd = false;
    _firstInterShown = true;
}

void AdsController::OnInterstitialFailed() {
    // Nothing was shown: the next try waits a whole interval, not a frame.
    AdvertisementManager::SetInterstitialTimer(_settings->InterstitialInterval);
    RestartCheckRoutine();
    _tryingToShowAd = false;
}

void AdsController::OnCountdownInterstitialFailed() {
    SetCountdownActive(false);
    OnInterstitialFailed();
}

void AdsController::HandleUpgrade(UpgradesWindow::UpgradeType) {
    // An upgrade bought while the timer is still running, or during another flow, leaves the
    // schedule as it is.
    if (!AdvertisementManager::IsInitialized || !AdvertisementManager::IsCanShowInterstital ||
        _tryingToShowAd)
        return;
    StopRoutine(_interCheckCoroutine);
    _tryingToShowAd = true;
    _interTween = engine::Tweens::DelayedCall(this, 2.0f,
                                              [this] {
                                                  // This path shows no countdown, so it passes no
                                                  // start action and uses the plain failure step.
                                                  AdvertisementManager::ShowInterstitial(
                                                      {}, Guarded(&AdsController::OnInterstitialFinished),
                                                      Guarded(&AdsController::OnInterstitialFailed));
                                              })
                      .SetUpdate(true)
                      .SetTarget(this);
}

void AdsController::ShowRewarded(AdAction OnStartAdEvent, AdAction OnFinishAdEvent, AdAction OnFailedAdEvent,
                                 AdAction OnFinishRewardedVideoWithSuccessEvent) {
    if (!AdvertisementManager::IsRewardedAdReady() || !_firstInterShown) {
        engine::Debug::LogWarning("Trying to show unprepared rewarded");
        return;
    }
    StartRewarded(std::move(OnStartAdEvent), std::move(OnFinishAdEvent), std::move(OnFailedAdEvent),
                  std::move(OnFinishRewardedVideoWithSuccessEvent));
}

bool AdsController::ShowRewardedOffer(AdAction finish, AdAction failed, AdAction success) {
    if (!AdvertisementManager::IsRewardedAdReady()) {
        engine::Debug::LogWarning("Trying to show unprepared rewarded");
        return false;
    }
    StartRewarded({}, std::move(finish), std::move(failed), std::move(success));
    return true;
}

void AdsController::StartRewarded(AdAction OnStartAdEvent, AdAction OnFinishAdEvent, AdAction OnFailedAdEvent,
                                  AdAction OnFinishRewardedVideoWithSuccessEvent) {
    _tryingToShowAd = true;
    _interTween.Kill();
    StopRoutine(_interCheckCoroutine);
    const AdAction resume = Guarded(&AdsController::OnRewardedEnded);
    const AdAction failedToShow = Guarded(&AdsController::OnRewardedEnded);
    AdvertisementManager::ShowRewardedAd(
        std::move(OnStartAdEvent),
        [resume, finish = std::move(OnFinishAdEvent)] {
            if (finish)
                finish();
            resume();
        },
        [failedToShow, failed = std::move(OnFailedAdEvent)] {
            if (failed)
                failed();
            failedToShow();
        },
        std::move(OnFinishRewardedVideoWithSuccessEvent));
}

void AdsController::OnRewardedEnded() {
    // A countdown left on screen by the interstitial the video cancelled goes when the video
    // ends, however it ends: nothing else would take it down before the next countdown.
    if (InterCountdownUI* countdown = InterCountdownUI::Instance(); countdown && countdown->IsVisible())
        countdown->SetActive(false);
    RestartCheckRoutine();
    _tryingToShowAd = false;
}
