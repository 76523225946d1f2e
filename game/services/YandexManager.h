#pragma once
// The ad layer on the Yandex Games platform: it reports ready at once and registers no show
// handlers, so show requests are dropped (and the ads controller's failure path takes over).
// It removes itself at start unless YandexGames is on.
#include "game/services/AdvertisementManager.h"

#include <string>

namespace OrvikSDK::Internal::Advertisement {

class YandexManager : public AdvertisementManager {
public:
    void Start() override;

private:
    // Kept for the platform; never logged.
    std::string yandexSdkKey;
};

} // namespace OrvikSDK::Internal::Advertisement
