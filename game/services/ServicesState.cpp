/*
 * Registers one hook with the engine that puts ad, analytics and session state back to its
 * starting values and returns the session tracker to the system clock.
 */
#include "game/services/ServicesState.h"

#include "engine/runtime/Engine.h"
#include "game/services/AdsController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/OrvikSDK.h"
#include "game/services/PlaytimeController.h"

namespace services {

void HookResetOfSharedState() {
    // The static's initialiser runs once per process, so repeated calls still add a single hook.
    static const bool hooked = [] {
        engine::Engine::AddResetHook(&ResetSharedState);
        return true;
    }();
    (void)hooked;
}

void ResetSharedState() {
    OrvikSDK::Internal::Advertisement::AdvertisementManager::ResetSharedState();
    AdsController::ResetSharedState();
    AnalyticsEvents::ResetSharedState();
    Analytics::ResetSharedState();
    OrvikSDK::ResetSessionFacts();
    OrvikSDK::Internal::Tools::PlaytimeController::SetClock({});
}

} // namespace services
