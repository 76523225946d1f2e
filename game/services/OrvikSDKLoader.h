#pragma once
// The loading scene's loader. It loads the game scene in the background with activation held
// back, shows the progress, asks for consent once when the settings want it, switches on the
// SDK object (ad layer, session tracker), and lets the game scene in once the load has reached
// 0.9 and the ad layer is ready, or once AdLayerTimeout seconds have passed since the SDK was
// switched on (the run then goes on without ads, and analytics stops waiting for the ad layer).
// Waiting for consent has no time limit.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class AsyncOperation;
class GameObject;
class Slider;
} // namespace engine

namespace OrvikSDK {

class OrvikSDKSettings;
namespace Internal::GDPR {
class GDPR;
}
namespace Internal::Tools {
class TextSetter;
}

class OrvikSDKLoader : public engine::Component {
public:
    // Authored.
    engine::Ref<Internal::GDPR::GDPR> _gdpr;
    engine::Ref<engine::GameObject> _orvikSDK;
    engine::Ref<engine::GameObject> _analyticsObject;
    engine::Ref<engine::GameObject> _loadingCanvas;
    float _delayBeforeLoad = 0.5f;
    float _delayAfterLoad = 0.5f;
    engine::Ref<engine::Slider> _progressBarSlider;
    engine::Ref<Internal::Tools::TextSetter> _progressTextPlace;

    void InitializeOrvikSDK();
    void UpdateProgressView(float value);

    // The value the progress bar shows.
    float ShownProgress() const { return _shownProgress; }

    void Start() override;

private:
    engine::Routine Loading();
    bool AdLayerWaitOver();

    std::shared_ptr<engine::AsyncOperation> _asyncSceneLoadingProcess;
    const OrvikSDKSettings* _settings = nullptr;
    bool _sdkInitialized = false;
    bool _adLayerTimedOut = false;
    double _sdkSwitchedOnAt = 0.0;
    float _shownProgress = 0.0f;
};

} // namespace OrvikSDK
