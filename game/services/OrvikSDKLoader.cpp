#include "game/services/OrvikSDKLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/foundation/TextSetter.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/GDPR.h"
#include "game/services/OrvikSDKSettings.h"

#include <sstream>

namespace OrvikSDK {

using Internal::Advertisement::AdvertisementManager;

void OrvikSDKLoader::Start() {
    _settings = &OrvikSDKSettings::Load();
    StartRoutine(Loading());
}

engine::Routine OrvikSDKLoader::Loading() {
    _asyncSceneLoadingProcess = engine::SceneManager::LoadSceneAsync(1);
    // The handle is null when the scene cannot be loaded. The routine still goes through consent
    // and SDK start, and only then stops with a warning.
    if (_asyncSceneLoadingProcess)
        _asyncSceneLoadingProcess->allowSceneActivation = false;
    UpdateProgressView(0.0f);
    if (_loadingCanvas)
        _loadingCanvas->SetActive(true);
    co_await engine::WaitForSeconds(_delayBeforeLoad);

    engine::DontDestroyOnLoad(gameObject());
    if (_settings->WithGDRP && !Internal::GDPR::GDPR::IsAlreadyAsked() && _gdpr) {
        _gdpr->Ask();
        // The condition above rules out both cases in which Ask destroys the prompt, so it is
        // still there to subscribe to.
        _gdpr->OnCompleted.Add(this, &OrvikSDKLoader::InitializeOrvikSDK);
    } else {
        InitializeOrvikSDK();
    }

    if (!_asyncSceneLoadingProcess) {
        engine::Debug::LogWarning(
            "The game scene (build index 1) is not in the build; staying in the loading scene");
        co_return;
    }
    // The ad layer is not looked at until the load reaches 0.9, but its clock runs from the SDK
    // start. With a timeout of 5 seconds, an SDK started at second 2 and a load done at second 8,
    // the wait ends at once.
    while (_asyncSceneLoadingProcess->progress() < 0.9f || !AdLayerWaitOver()) {
        UpdateProgressView(_asyncSceneLoadingProcess->progress());
        co_await engine::NextFrame();
    }

    UpdateProgressView(1.0f);
    co_await engine::WaitForSeconds(_delayAfterLoad);
    _asyncSceneLoadingProcess->allowSceneActivation = true;
}

bool OrvikSDKLoader::AdLayerWaitOver() {
    if (AdvertisementManager::IsInitialized)
        return true;
    // Consent is waited for as long as it takes; only the ad layer's own start is timed.
    if (!_sdkInitialized)
        return false;
    if (engine::Time::UnscaledNow() - _sdkSwitchedOnAt < _settings->AdLayerTimeout)
        return false;
    if (!_adLayerTimedOut) {
        _adLayerTimedOut = true;
        std::ostringstream seconds;
        seconds << _settings->AdLayerTimeout;
        engine::Debug::LogWarning("The ad layer was not ready after " + seconds.str() +
                                  " s; the game starts without ads");
        AnalyticsEvents::StopWaitingForAdLayer();
    }
    return true;
}

void OrvikSDKLoader::InitializeOrvikSDK() {
    // A second call must not restart the clock, which would lengthen the wait for the ad layer.
    if (_sdkInitialized)
        return;
    _sdkInitialized = true;
    _sdkSwitchedOnAt = engine::Time::UnscaledNow();
    if (_orvikSDK) {
        _orvikSDK->SetActive(true);
        engine::DontDestroyOnLoad(_orvikSDK.Get());
    }
    if (_analyticsObject)
        _analyticsObject->SetActive(true);
}

void OrvikSDKLoader::UpdateProgressView(float value) {
    _shownProgress = value;
    if (_progressBarSlider)
        _progressBarSlider->SetValue(value);
    if (_progressTextPlace)
        _progressTextPlace->SetPercent(value);
}

} // namespace OrvikSDK
