#include "game/GameReset.h"

#include "game/foundation/GameStatusHelper.h"
#include "game/foundation/Saves.h"
#include "game/services/AdsController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/OrvikSDK.h"
#include "game/services/PlaytimeController.h"

namespace game {

void Reset() {
    // The stored game first: the next run reads it again from its folder.
    Tovalin::Saves::Saves::Unload();
    Tovalin::Saves::GameStatusHelper::Forget();
    OrvikSDK::Internal::Advertisement::AdvertisementManager::ResetSharedState();
    AdsController::ResetSharedState();
    AnalyticsEvents::ResetSharedState();
    Analytics::ResetSharedState();
    OrvikSDK::ResetSessionFacts();
    OrvikSDK::Internal::Tools::PlaytimeController::SetClock({});
}

} // namespace game
