#include "game/services/YandexManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/services/OrvikSDKSettings.h"

namespace OrvikSDK::Internal::Advertisement {

void YandexManager::Start() {
    if (!_settings->YandexGames) {
        // Off at once: the shared timer must not be stepped by this one in its last frame.
        SetEnabled(false);
        engine::Destroy(this);
        return;
    }
    yandexSdkKey = _settings->YandexSDKKey;
    engine::Debug::Log("YandexGame Initialized");
    IsInitialized = true;
    OnInitialized.Invoke();
}

} // namespace OrvikSDK::Internal::Advertisement
