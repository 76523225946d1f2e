/*
 * Holds the session facts in one function-local static, built on first use. The accessors return
 * references into it, so callers write the facts through them as well as read them.
 */
#include "game/services/OrvikSDK.h"

namespace OrvikSDK {

namespace {
struct SessionFacts {
    std::int32_t sessionNumber = 0;
    bool softSession = false;
    float playTime = 0.0f;
};
SessionFacts& Facts() {
    static SessionFacts facts;
    return facts;
}
} // namespace

std::int32_t& SessionNumber() {
    return Facts().sessionNumber;
}
bool& IsSoftSession() {
    return Facts().softSession;
}
float& CurrentPlayTime() {
    return Facts().playTime;
}

void TrackCustomEvent(std::string_view, AnalyticsProvider) {}

void ResetSessionFacts() {
    // Assigns over the existing object, so references handed out earlier stay valid and read the
    // defaults.
    Facts() = SessionFacts();
}

} // namespace OrvikSDK
